#include "core/SavedState.h"

#include "core/PluginVersion.h"

#include <cmath>

namespace tessaline
{

namespace
{
    const juce::Identifier pluginStateTag { "PluginState" };
    const juce::Identifier versionAttribute { "Tessaline_KLV_Version" };
    const juce::Identifier configStateAttribute { "ConfigState" };
    const juce::Identifier processorStateAttribute { "ProcessorState" };
    const juce::Identifier configStateType { "ConfigState" };
    const juce::Identifier parametersType { "Parameters" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    juce::String toXmlText (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream stream (2048);

        if (auto xml = tree.createXml())
            xml->writeTo (stream, {});

        return stream.toString();
    }

    juce::ValueTree parseTree (const juce::XmlElement& state, const juce::Identifier& attribute, const juce::Identifier& type)
    {
        const auto text = state.getStringAttribute (attribute);

        if (text.isEmpty())
            return {};

        if (const auto xml = juce::parseXML (text))
            if (auto tree = juce::ValueTree::fromXml (*xml); tree.hasType (type))
                return tree;

        return {};
    }

    bool isFiniteNumber (const juce::var& value)
    {
        if (value.isString())
        {
            const auto text = value.toString().trim();
            return text.isNotEmpty() && text.containsOnly ("0123456789+-.eE") && std::isfinite (text.getDoubleValue());
        }

        return (value.isInt() || value.isInt64() || value.isDouble() || value.isBool()) && std::isfinite ((double) value);
    }

    // A value that is not a finite number is replaced by the parameter's current one.
    void keepCurrentForUnusableValues (juce::ValueTree& values, juce::AudioProcessorValueTreeState& parameters)
    {
        for (auto child : values)
        {
            if (isFiniteNumber (child.getProperty (valueProperty)))
                continue;

            if (auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString()))
                child.setProperty (valueProperty, parameter->convertFrom0to1 (parameter->getValue()), nullptr);
            else
                child.removeProperty (valueProperty, nullptr);
        }
    }
}

void writeSavedState (const juce::ValueTree& configState, juce::AudioProcessorValueTreeState& parameters,
                      juce::MemoryBlock& destination)
{
    juce::XmlElement state (pluginStateTag);
    state.setAttribute (versionAttribute, pluginVersion());
    state.setAttribute (configStateAttribute, toXmlText (configState));
    state.setAttribute (processorStateAttribute, toXmlText (parameters.copyState()));
    juce::AudioProcessor::copyXmlToBinary (state, destination);
}

void restoreSavedState (const juce::MemoryBlock& block, juce::ValueTree& configState,
                        juce::AudioProcessorValueTreeState& parameters)
{
    const auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

    if (state == nullptr)
        return;

    const auto version = state->getStringAttribute (versionAttribute);

    if (version.isNotEmpty() && version != pluginVersion())
        juce::Logger::outputDebugString ("Plugin versions are diffrent between program and stored setting.\n");

    if (auto config = parseTree (*state, configStateAttribute, configStateType); config.isValid())
        configState = config;

    if (auto values = parseTree (*state, processorStateAttribute, parametersType); values.isValid())
    {
        keepCurrentForUnusableValues (values, parameters);
        parameters.replaceState (values);
    }
}

} // namespace tessaline
