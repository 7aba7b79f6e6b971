#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline
{

/** Base of every processor of the engine: neutral answers to the framework's pure
    virtual operations, default stereo buses. */
class ProcessorBase : public juce::AudioProcessor,
                      public juce::ChangeBroadcaster
{
public:
    ProcessorBase() = default;
    ~ProcessorBase() override = default;

    const juce::String getName() const override                 { return {}; }
    void prepareToPlay (double, int) override                   {}
    void releaseResources() override                            {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override                { return 0.0; }
    bool acceptsMidi() const override                           { return false; }
    bool producesMidi() const override                          { return false; }
    juce::AudioProcessorEditor* createEditor() override         { return nullptr; }
    bool hasEditor() const override                             { return false; }
    int getNumPrograms() override                               { return 0; }
    int getCurrentProgram() override                            { return 0; }
    void setCurrentProgram (int) override                       {}
    const juce::String getProgramName (int) override            { return {}; }
    void changeProgramName (int, const juce::String&) override  {}
    void getStateInformation (juce::MemoryBlock&) override      {}
    void setStateInformation (const void*, int) override        {}

    /** Whether its blocks sound as it means them to: one that still waits for what it loads
        in the background stays silent until then. Audio thread. */
    virtual bool isReadyToSound() const noexcept                { return true; }

private:
    JUCE_DECLARE_NON_COPYABLE (ProcessorBase)
};

} // namespace tessaline
