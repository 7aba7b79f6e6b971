#include "plugin/OwnMessageLoop.h"
#include "plugin/PluginComposition.h"

namespace tessaline
{

namespace
{
    /** The processor for a client that runs no message loop: it brings one. That client
        builds the processor and its editor and then prepares the processor, and later
        releases the processor and takes the editor and the processor apart, all from a
        thread that is not the loop's: the loop waits from construction to the first
        preparation and from the release on. */
    class ProcessorWithOwnMessageLoop : private OwnMessageLoopUser,
                                        public KelvaneAudioProcessor
    {
    public:
        ProcessorWithOwnMessageLoop() : KelvaneAudioProcessor (pluginComposition()) {}
        ~ProcessorWithOwnMessageLoop() override  { holdLock(); }

        void prepareToPlay (double sampleRate, int maximumBlockSize) override
        {
            releaseLock();
            KelvaneAudioProcessor::prepareToPlay (sampleRate, maximumBlockSize);
        }

        void releaseResources() override
        {
            holdLock();
            KelvaneAudioProcessor::releaseResources();
        }
    };
}

} // namespace tessaline

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    if (tessaline::OwnMessageLoop::isNeeded())
        return new tessaline::ProcessorWithOwnMessageLoop();

    return new tessaline::KelvaneAudioProcessor (tessaline::pluginComposition());
}
