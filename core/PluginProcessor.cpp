#include "core/PluginProcessor.h"

#include "core/AllocationGuard.h"
#include "core/ApvtsManager.h"
#include "core/ChannelConfigs.h"
#include "core/ConfigStateIds.h"
#include "core/LevelAnalyzer.h"
#include "core/SavedState.h"
#include "core/SettingsToSave.h"

namespace tessaline
{

namespace
{
    constexpr float clipLimit = 2.0f;
    constexpr double meterWindowMs = 30.0;
    constexpr double meterHoldMs = 60.0;

    void ignoreAllocation() {}

    int channelCountOf (const juce::AudioChannelSet& set)  { return set.size(); }

    // 24 channels as the named 22.2 layout. A VST3 host is handed a speaker arrangement,
    // and none stands for 24 discrete channels: the framework's arrangement for them names
    // speakers that the discrete set does not have, and a host that plays with it as
    // reported makes the framework read input channel -1. In channel order, as VST3 orders
    // the speakers of 22.2, so host channel n is channel n here.
    juce::AudioChannelSet defaultBusLayout()
    {
        using Set = juce::AudioChannelSet;
        return Set::channelSetWithChannels ({ Set::left, Set::right, Set::centre, Set::LFE, Set::leftSurround, Set::rightSurround,
                                              Set::leftCentre, Set::rightCentre, Set::centreSurround, Set::leftSurroundSide,
                                              Set::rightSurroundSide, Set::topMiddle, Set::topFrontLeft, Set::topFrontCentre,
                                              Set::topFrontRight, Set::topRearLeft, Set::topRearCentre, Set::topRearRight, Set::LFE2,
                                              Set::topSideLeft, Set::topSideRight, Set::bottomFrontLeft, Set::bottomFrontCentre,
                                              Set::bottomFrontRight });
    }
}

KelvaneAudioProcessor::BusesProperties KelvaneAudioProcessor::makeBusesProperties()
{
    return BusesProperties()
        .withInput ("Input", defaultBusLayout(), true)
        .withOutput ("Output", defaultBusLayout(), true);
}

KelvaneAudioProcessor::KelvaneAudioProcessor (Composition parts)
    : juce::AudioProcessor (makeBusesProperties()),
      configState ("ConfigState"),
      makeEditor (std::move (parts.makeEditor))
{
    inputLevelAnalyzer = std::make_unique<LevelAnalyzer>();
    outputLevelAnalyzer = std::make_unique<LevelAnalyzer>();
    configState.setProperty (ConfigStateIds::isAdvanced(), false, nullptr);
    configState.setProperty (ConfigStateIds::isDark(), false, nullptr);
    settingsToSave = std::make_unique<SettingsToSave> (configState);
    apvtsManager = std::make_unique<ApvtsManager> (*this, this, this);
    mainProcessorGraph = parts.makeGraph (*apvtsManager);
    mainProcessorGraph->enableAllBuses();

    // Made here, before any host can call in, so that restores posted from other threads only copy it.
    const juce::WeakReference<KelvaneAudioProcessor> createsTheMasterNow (this);
    juce::ignoreUnused (createsTheMasterNow);
}

KelvaneAudioProcessor::~KelvaneAudioProcessor()
{
    masterReference.clear();
    mainProcessorGraph.reset();
    apvtsManager.reset();
    settingsToSave.reset();
    outputLevelAnalyzer.reset();
    inputLevelAnalyzer.reset();
}

const juce::String KelvaneAudioProcessor::getName() const
{
    return "KLV";
}

void KelvaneAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const auto inputs = getMainBusNumInputChannels();
    const auto outputs = getMainBusNumOutputChannels();

    mainProcessorGraph->releaseResources();
    mainProcessorGraph->prepareToPlay (sampleRate, maximumBlockSize);

    inputLevelAnalyzer->setNumChannels (inputs);
    inputLevelAnalyzer->prepare (sampleRate, meterWindowMs, meterHoldMs);
    outputLevelAnalyzer->setNumChannels (outputs);
    outputLevelAnalyzer->prepare (sampleRate, meterWindowMs, meterHoldMs);

    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlockSize;
    static_cast<IAudioStateProvider&> (*this).sendChangeMessage();
}

void KelvaneAudioProcessor::releaseResources()
{
    mainProcessorGraph->releaseResources();
}

void KelvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (buffer.getNumSamples() == 0)
        return;

    const AllocationHookScope allocationGuard (ignoreAllocation);
    const juce::ScopedNoDenormals noDenormals;

    // Channels beyond the input bus are the host's output buffers: they hold no input, often
    // the last block's output, which the chain would otherwise feed back into itself.
    for (int channel = getTotalNumInputChannels(); channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    inputLevelAnalyzer->push (buffer);
    mainProcessorGraph->processBlock (buffer, midi);
    outputLevelAnalyzer->push (buffer);

    // Only the output bus reaches the host; the channels above it are the input's alone.
    const auto numOutputs = juce::jmin (buffer.getNumChannels(), getTotalNumOutputChannels());

    for (int channel = 0; channel < numOutputs; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        // The framework's clip lets NaN through: NaN becomes silence in the same pass.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto x = samples[i];
            samples[i] = std::isnan (x) ? 0.0f : juce::jlimit (-clipLimit, clipLimit, x);
        }
    }
}

bool KelvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto inCount = layouts.inputBuses.isEmpty() ? 0 : channelCountOf (layouts.getMainInputChannelSet());
    const auto outCount = layouts.outputBuses.isEmpty() ? 0 : channelCountOf (layouts.getMainOutputChannelSet());

    const auto fits = [] (int count, bool isOutput)
    {
        const auto [fewest, most] = getMinMaxConfigsByNumChannels (getConfigList (isOutput));
        return getNumChannels (fewest) <= count && count <= getNumChannels (most);
    };

    return fits (inCount, false) && fits (outCount, true);
}

bool KelvaneAudioProcessor::applyBusLayouts (const BusesLayout& layouts)
{
    if (! juce::AudioProcessor::applyBusLayouts (layouts))
        return false;

    if (! mainProcessorGraph->setBusesLayout (layouts))
        return false;

    static_cast<IPreferredChannelConfigProvider&> (*this).sendChangeMessage();
    return true;
}

juce::AudioProcessorEditor* KelvaneAudioProcessor::createEditor()
{
    return makeEditor (*this);
}

void KelvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    writeSavedState (settingsToSave->get(), apvtsManager->getParameterState(), destData);
}

// Hosts read the parameters back, or save again, as soon as the call returns, on whatever
// thread they called from: the values are restored here and now. The editor settings are
// the message thread's (the editor listens to them), so from any other thread they are
// posted, and dropped if this processor has gone by the time they would apply; a save
// writes them from now on all the same.
void KelvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    juce::MemoryBlock block;

    if (data != nullptr && sizeInBytes > 0)
        block.append (data, (size_t) sizeInBytes);

    auto& parameters = apvtsManager->getParameterState();
    const auto restored = readSavedState (block, parameters);

    if (restored.parameters.isValid())
        parameters.replaceState (restored.parameters);

    if (restored.settings.isValid())
        restoreSettings (restored.settings);
}

void KelvaneAudioProcessor::restoreSettings (const juce::ValueTree& settings)
{
    const auto request = ++settingsRequests;
    settingsToSave->expect (settings);

    if (juce::MessageManager::existsAndIsCurrentThread())
        return applySettings (settings, request);

    juce::MessageManager::callAsync ([weak = juce::WeakReference<KelvaneAudioProcessor> (this), settings, request]
    {
        if (auto* processor = weak.get())
            processor->applySettings (settings, request);
    });
}

void KelvaneAudioProcessor::applySettings (const juce::ValueTree& settings, juce::uint32 request)
{
    if (request == settingsRequests.load())
        configState = settings;
}

int KelvaneAudioProcessor::getCurrentConfigChannelCount (bool isOutput)
{
    return getNumChannels (apvtsManager->getChannelConfig (isOutput));
}

void KelvaneAudioProcessor::copyLevels (const juce::Array<float>& source, juce::Array<float>& levels, int numChannels)
{
    levels = source;
    levels.resize (numChannels);
}

void KelvaneAudioProcessor::getInputPeakLevels (juce::Array<float>& levels)
{
    copyLevels (inputLevelAnalyzer->peakLevels, levels, getCurrentConfigChannelCount (false));
}

void KelvaneAudioProcessor::getOutputPeakLevels (juce::Array<float>& levels)
{
    copyLevels (outputLevelAnalyzer->peakLevels, levels, getCurrentConfigChannelCount (true));
}

void KelvaneAudioProcessor::getInputRmsLevels (juce::Array<float>& levels)
{
    copyLevels (inputLevelAnalyzer->rmsLevels, levels, getCurrentConfigChannelCount (false));
}

void KelvaneAudioProcessor::getOutputRmsLevels (juce::Array<float>& levels)
{
    copyLevels (outputLevelAnalyzer->rmsLevels, levels, getCurrentConfigChannelCount (true));
}

std::set<int> KelvaneAudioProcessor::getPreferredChannelConfigs (bool isOutput)
{
    const auto* bus = isOutput ? getBus (false, 0) : getBus (true, 0);
    const auto count = bus != nullptr ? bus->getNumberOfChannels() : 0;

    std::set<int> configs;

    for (auto id : getConfigList (isOutput))
        if (getNumChannels (id) <= count)
            configs.insert (id);

    return configs;
}

double KelvaneAudioProcessor::getSampleRate()
{
    return preparedSampleRate;
}

int KelvaneAudioProcessor::getBlockSize()
{
    return preparedBlockSize;
}

} // namespace tessaline
