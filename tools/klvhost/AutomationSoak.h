#pragma once

#include "klvhost/CommandLine.h"
#include "klvhost/SwitchSteps.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <exception>
#include <functional>
#include <limits>
#include <random>
#include <thread>

namespace tessaline::host
{

/** A render under random automation, as a host plays a project: on an audio thread of its
    own, every automatable parameter of the plug-in takes a random value before each block
    (the framework's VST3 hosting delivers them inside the process call) but for the blocks in
    which a chain fades out or in, while the message thread keeps running and switches the
    input and output configurations at random moments. The audio thread runs at a pace of its
    own, at most a few times faster than real time, so that work the plug-in does on its
    message thread (rebuilding its chain) keeps pace. */
class AutomationSoak
{
public:
    /** Renders the block at a position and returns it, with its length in numSamples. */
    using BlockRenderer = std::function<const juce::AudioBuffer<float>& (juce::int64 position, int& numSamples)>;

    /** The switch windows reach one fade and the longest block a render sends past a switch.
        The pace is how many times faster than real time the audio thread may run. */
    AutomationSoak (juce::AudioPluginInstance& instance, const AutomationSettings& settings, double sampleRate, int longestBlock,
                    double pace = fastestPace);

    /** Stops the audio thread if it still runs. */
    ~AutomationSoak();

    /** Renders every block from 0 to length while this thread runs the message loop and
        switches; returns what was automated and the switches. */
    juce::var run (juce::int64 length, const BlockRenderer& renderBlock);

    /** Starts the audio thread, which renders from 0 until length or until stopped; the
        message thread then calls switchWhenDue as it runs. */
    void start (const BlockRenderer& renderBlock, juce::int64 length = std::numeric_limits<juce::int64>::max());

    /** On the message thread: switches the configurations when a switch is due. */
    void switchWhenDue();

    /** Stops the audio thread at the end of its block, or waits for it to reach its length,
        and returns what was automated and the switches; passes on what the thread threw. */
    juce::var finish();

    /** Stops the audio thread at the end of its block, if it runs. */
    void halt();

    static constexpr double fastestPace = 4.0;

private:
    void renderOnAudioThread (juce::int64 length, const BlockRenderer& renderBlock);
    void automate();
    void switchConfigurations();
    juce::int64 nextSwitchAfter (juce::int64 position);

    /** Tells the plug-in that the transport runs, as a DAW does while it plays a project:
        parameter changes then reach it only with the audio blocks. */
    struct PlayingHead : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override;
    };

    juce::AudioPluginInstance& instance;
    const AutomationSettings settings;
    const double sampleRate, pace;

    juce::Array<juce::AudioProcessorParameter*> automated;
    juce::AudioProcessorParameter* inputConfig;
    juce::AudioProcessorParameter* outputConfig;
    PlayingHead playing;

    std::mt19937 audioRandom, messageRandom;
    std::atomic<juce::int64> renderedTo { 0 };
    std::atomic<bool> switchRequested { false }, stopRequested { false }, finished { false };
    juce::int64 nextSwitch = 0;         // message thread
    juce::StringArray descriptions;     // message thread: one per switch, in order
    SwitchSteps steps;                  // audio thread
    int switchesTaken = 0;              // audio thread
    std::exception_ptr failure;         // audio thread, read after it has ended
    std::thread audio;
};

} // namespace tessaline::host
