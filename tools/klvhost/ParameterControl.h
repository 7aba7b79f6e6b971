#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline::host
{

/** Finds a plug-in's parameters by id or name and sets them as a host does. */
class ParameterControl
{
public:
    explicit ParameterControl (juce::AudioPluginInstance& instanceToControl) : instance (instanceToControl) {}

    /** "parameter=value", the value in the parameter's own text form; returns the result. */
    juce::var setFromText (const juce::String& assignment);

    /** "parameter=value", the value normalised to 0..1; returns the result. */
    juce::var setNormalised (const juce::String& assignment);

    /** Every parameter's normalised value, in host order. */
    juce::Array<float> snapshot() const;

    /** Throws HostError when no parameter has this id or name. */
    juce::AudioProcessorParameter& find (const juce::String& idOrName) const;

private:
    juce::var apply (juce::AudioProcessorParameter& parameter, float normalisedValue);

    juce::AudioPluginInstance& instance;
};

} // namespace tessaline::host
