#pragma once

#include "klvhost/CommandLine.h"
#include "klvhost/SwitchSteps.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <random>

namespace tessaline::host
{

/** A render under random automation, as a host plays a project: on an audio thread of its
    own, every automatable parameter of the plug-in takes a random value before each block
    (the framework's VST3 hosting delivers them inside the process call), while this, the
    message thread, keeps running and switches the input and output configurations at
    random moments. The audio thread runs at most a few times faster than real time, so
    that work the plug-in does on its message thread (rebuilding its chain) keeps pace. */
class AutomationSoak
{
public:
    /** Renders the block at a position and returns it, with its length in numSamples. */
    using BlockRenderer = std::function<const juce::AudioBuffer<float>& (juce::int64 position, int& numSamples)>;

    /** The switch windows reach one fade and the longest block a render sends past a switch. */
    AutomationSoak (juce::AudioPluginInstance& instance, const AutomationSettings& settings, double sampleRate, int longestBlock);

    /** Renders every block from 0 to length; returns what was automated and the switches. */
    juce::var run (juce::int64 length, const BlockRenderer& renderBlock);

    /** How many times faster than real time the audio thread may run. */
    static constexpr double fastestPace = 4.0;

private:
    void automate();
    void switchConfigurations();

    juce::AudioPluginInstance& instance;
    const AutomationSettings settings;
    const double sampleRate;

    juce::Array<juce::AudioProcessorParameter*> automated;
    juce::AudioProcessorParameter* inputConfig;
    juce::AudioProcessorParameter* outputConfig;

    std::mt19937 audioRandom, messageRandom;
    std::atomic<juce::int64> renderedTo { 0 };
    std::atomic<bool> switchRequested { false };
    juce::StringArray descriptions;     // message thread: one per switch, in order
    SwitchSteps steps;                  // audio thread
};

} // namespace tessaline::host
