#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline::gui
{

/** What a parameter should show: "PARAM=VALUE", this value, or "PARAM!=VALUE", any other. The
    value is given in the parameter's text form and compared as the parameter writes it, so
    "Master Gain=-6" is met by "-6.0dB". */
class ParameterCondition
{
public:
    /** Throws HostError when no parameter has this id or name, or no value is given. */
    ParameterCondition (juce::AudioPluginInstance& instance, const juce::String& condition);

    bool isMet() const;

    const juce::AudioProcessorParameter& getParameter() const   { return parameter; }

private:
    bool negated;
    const juce::AudioProcessorParameter& parameter;
    juce::String wantedText;
};

} // namespace tessaline::gui
