#pragma once

// Minimal stand-ins that let the processor build and run until the allocation guard,
// the level analyser, the parameter manager and the processing graph exist.

#include <juce_audio_processors/juce_audio_processors.h>

/** Stand-in level analyser: accepts the calls, measures nothing. */
class LevelAnalyzer
{
public:
    LevelAnalyzer()                                { setNumChannels (1); }
    void setNumChannels (int count)                { peakLevels.clearQuick(); peakLevels.insertMultiple (0, 0.0f, count); rmsLevels = peakLevels; }
    void prepare (double, double, double)          {}
    void push (const juce::AudioBuffer<float>&)    {}

    juce::Array<float> peakLevels, rmsLevels;
};

namespace tessaline
{

/** Stand-in allocation guard scope: arms nothing. */
struct AllocationHookScope
{
    explicit AllocationHookScope (void (*)()) {}
};

/** Stand-in parameter state: only the two channel-configuration choices. */
class ParameterStateStandIn
{
public:
    explicit ParameterStateStandIn (juce::AudioProcessor& processor);
    juce::String getValueText (const juce::String& id) const;
    juce::AudioProcessorValueTreeState state;
};

/** Stand-in engine: outputs silence. */
class ProcessorGraphStandIn : public juce::AudioProcessor,
                              public juce::ChangeBroadcaster
{
public:
    ProcessorGraphStandIn() = default;
    const juce::String getName() const override                 { return {}; }
    void prepareToPlay (double, int) override                   {}
    void releaseResources() override                            {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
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
};

} // namespace tessaline
