#pragma once

#include "core/ParameterInterfaces.h"
#include "core/ProcessorInterfaces.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

class LevelAnalyzer;

namespace tessaline
{

class ApvtsManager;
class KelvaneAudioProcessor;
class SettingsToSave;

/** What the processor is made of: the engine that processes its blocks and the editor it shows. */
struct Composition
{
    std::function<std::unique_ptr<juce::AudioProcessor> (IProcessorStateProvider&)> makeGraph;
    std::function<juce::AudioProcessorEditor* (KelvaneAudioProcessor&)> makeEditor;
};

/** The plug-in: buses, block callback, level metering and the editor settings tree. */
class KelvaneAudioProcessor : public juce::AudioProcessor,
                              public IOLevelProviderInterface,
                              public IPreferredChannelConfigProvider,
                              public IAudioStateProvider
{
public:
    explicit KelvaneAudioProcessor (Composition parts);
    ~KelvaneAudioProcessor() override;

    static BusesProperties makeBusesProperties();

    const juce::String getName() const override;
    double getTailLengthSeconds() const override   { return 0.0; }
    bool acceptsMidi() const override              { return false; }
    bool producesMidi() const override             { return false; }
    bool isMidiEffect() const override             { return false; }
    bool hasEditor() const override                { return true; }
    int getNumPrograms() override                  { return 1; }
    int getCurrentProgram() override               { return 0; }
    const juce::String getProgramName (int) override { return "Default"; }
    void setCurrentProgram (int) override          {}
    void changeProgramName (int, const juce::String&) override {}

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    juce::AudioProcessorEditor* createEditor() override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    void getInputPeakLevels (juce::Array<float>& levels) override;
    void getOutputPeakLevels (juce::Array<float>& levels) override;
    void getInputRmsLevels (juce::Array<float>& levels) override;
    void getOutputRmsLevels (juce::Array<float>& levels) override;

    std::set<int> getPreferredChannelConfigs (bool isOutput) override;

    // The framework's const accessors stay visible beside the interface's.
    using juce::AudioProcessor::getSampleRate;
    using juce::AudioProcessor::getBlockSize;
    double getSampleRate() override;
    int getBlockSize() override;

    /** The parameters and the scene model. */
    ApvtsManager& getApvtsManager()  { return *apvtsManager; }

    juce::ValueTree configState;

protected:
    bool applyBusLayouts (const BusesLayout& layouts) override;

private:
    int getCurrentConfigChannelCount (bool isOutput);
    static void copyLevels (const juce::Array<float>& source, juce::Array<float>& levels, int numChannels);
    void restoreSettings (const juce::ValueTree& settings);
    void applySettings (const juce::ValueTree& settings, juce::uint32 request);

    std::unique_ptr<LevelAnalyzer> inputLevelAnalyzer, outputLevelAnalyzer;
    std::unique_ptr<SettingsToSave> settingsToSave;
    std::unique_ptr<ApvtsManager> apvtsManager;
    std::unique_ptr<juce::AudioProcessor> mainProcessorGraph;
    const std::function<juce::AudioProcessorEditor* (KelvaneAudioProcessor&)> makeEditor;

    // What the last preparation announced: the scene reads it on the message thread while a
    // host prepares on a thread of its own.
    std::atomic<double> preparedSampleRate { 0.0 };
    std::atomic<int> preparedBlockSize { 0 };

    // Only the newest restored settings reach the tree: a posted one that a later restore has
    // overtaken is dropped, or it would pass through the tree, and so into a save, after them.
    std::atomic<juce::uint32> settingsRequests { 0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (KelvaneAudioProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaneAudioProcessor)
};

} // namespace tessaline
