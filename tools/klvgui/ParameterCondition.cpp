/*
 * Parses "NAME=VALUE" or "NAME!=VALUE" once, at construction, resolving the parameter and turning
 * the value into the exact text the parameter writes. isMet then only compares display texts.
 */
#include "klvgui/ParameterCondition.h"

#include "klvhost/CommandLine.h"
#include "klvhost/ParameterControl.h"

namespace tessaline::gui
{

namespace
{
    constexpr int longestText = 1024;

    juce::String nameIn (const juce::String& condition)   { return condition.upToFirstOccurrenceOf ("=", false, false).trim(); }
}

ParameterCondition::ParameterCondition (juce::AudioPluginInstance& instance, const juce::String& condition)
    : negated (nameIn (condition).endsWithChar ('!')),
      parameter (host::ParameterControl (instance).find (nameIn (condition).dropLastCharacters (negated ? 1 : 0).trimEnd()))
{
    const auto value = condition.fromFirstOccurrenceOf ("=", false, false).trim();

    if (value.isEmpty())
        throw host::HostError ("no value given for '" + parameter.getName (longestText) + "'");

    // The round trip through a value normalises the text, so "-6" becomes "-6.0dB".
    wantedText = parameter.getText (parameter.getValueForText (value), longestText);
}

bool ParameterCondition::isMet() const
{
    // Comparing with negated inverts the result for "!=" conditions.
    return (parameter.getText (parameter.getValue(), longestText) == wantedText) != negated;
}

} // namespace tessaline::gui
