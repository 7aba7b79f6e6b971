/*
 * Parses "name=value" assignments, finds the named parameter among the instance's parameters, and
 * sets it through the host-notifying path, returning the parameter's description as it then
 * stands. Text values go through the parameter's own text parsing; numeric ones must already lie
 * in 0..1.
 */
#include "klvhost/ParameterControl.h"

#include "klvhost/CommandLine.h"
#include "klvhost/PluginIdentity.h"

namespace tessaline::host
{

namespace
{
    // Both split at the first '=' and trim: "gain = 0.5 dB" gives "gain" and "0.5 dB", while text
    // without '=' gives the whole text as the name and an empty value.
    juce::String nameOf (const juce::String& assignment)   { return assignment.upToFirstOccurrenceOf ("=", false, false).trim(); }
    juce::String valueOf (const juce::String& assignment)  { return assignment.fromFirstOccurrenceOf ("=", false, false).trim(); }
}

juce::AudioProcessorParameter& ParameterControl::find (const juce::String& idOrName) const
{
    for (auto* parameter : instance.getParameters())
    {
        const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (parameter);

        // Either the parameter id or the displayed name matches; when several share it, the first
        // in host order wins.
        if ((hosted != nullptr && hosted->getParameterID() == idOrName) || parameter->getName (1024) == idOrName)
            return *parameter;
    }

    throw HostError ("unknown parameter '" + idOrName + "'");
}

juce::var ParameterControl::setFromText (const juce::String& assignment)
{
    auto& parameter = find (nameOf (assignment));
    const auto text = valueOf (assignment);

    // An empty value is refused here rather than handed to getValueForText.
    if (text.isEmpty())
        throw HostError ("no value given for '" + nameOf (assignment) + "'");

    return apply (parameter, parameter.getValueForText (text));
}

juce::var ParameterControl::setNormalised (const juce::String& assignment)
{
    auto& parameter = find (nameOf (assignment));
    const auto value = parseNumber (valueOf (assignment), "normalised value");

    // Example: "mix=1.5" is refused, while "mix=1" sets the top of the range.
    if (value < 0.0 || value > 1.0)
        throw HostError ("normalised value must lie in 0..1, not '" + valueOf (assignment) + "'");

    return apply (parameter, (float) value);
}

juce::var ParameterControl::apply (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.setValueNotifyingHost (normalisedValue);
    return PluginIdentity::describeParameter (parameter);
}

// Reads getValue, so each entry is normalised to 0..1 whatever the parameter's own units.
juce::Array<float> ParameterControl::snapshot() const
{
    juce::Array<float> values;

    for (const auto* parameter : instance.getParameters())
        values.add (parameter->getValue());

    return values;
}

} // namespace tessaline::host
