#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace klvtest
{

/** A layout of one main input and one main output bus. */
inline juce::AudioProcessor::BusesLayout busesLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

inline juce::AudioProcessor::BusesLayout discreteLayout (int inputs, int outputs)
{
    return busesLayout (juce::AudioChannelSet::discreteChannels (inputs), juce::AudioChannelSet::discreteChannels (outputs));
}

} // namespace klvtest
