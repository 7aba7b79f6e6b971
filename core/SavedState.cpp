#include "core/SavedState.h"

#include "core/PluginVersion.h"

#include <cmath>
#include <limits>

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
    const juce::Identifier parameterType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    // Far beyond what a save writes: the framework's parser slows down with the square of a
    // text's length, and a damaged block of a few megabytes would hold the thread for minutes.
    constexpr size_t largestBlock = 1 << 16;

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

    // Only plain ASCII text is read: a stray byte of 0x80 and above is taken as a digit by some
    // of the framework's string routines and ignored or dropped by others.
    bool isFiniteNumber (const juce::var& value)
    {
        if (value.isString())
        {
            const auto given = value.toString();

            if (! juce::CharPointer_ASCII::isValidString (given.toRawUTF8(), std::numeric_limits<int>::max()))
                return false;

            const auto text = given.trim();
            return text.isNotEmpty() && text.containsOnly ("0123456789+-.eE") && std::isfinite (text.getDoubleValue());
        }

        return (value.isInt() || value.isInt64() || value.isDouble() || value.isBool()) && std::isfinite ((double) value);
    }

    // The restored trees become what the next save writes: only what is read is kept, so that
    // nothing a damaged block brought along (nesting, foreign entries) is carried on or grows.
    juce::ValueTree settingsOnly (const juce::ValueTree& given)
    {
        juce::ValueTree settings (given.getType());
        settings.copyPropertiesFrom (given, nullptr);
        return settings;
    }

    // One entry per parameter, the last one given for it (the one the framework would apply).
    juce::ValueTree parameterEntriesOnly (const juce::ValueTree& given, juce::AudioProcessorValueTreeState& parameters)
    {
        juce::ValueTree entries (given.getType());

        for (const auto& child : given)
        {
            const auto id = child.getProperty (idProperty).toString();

            if (parameters.getParameter (id) == nullptr)
                continue;

            entries.removeChild (entries.getChildWithProperty (idProperty, id), nullptr);

            juce::ValueTree entry (parameterType);
            entry.setProperty (idProperty, id, nullptr);

            if (child.hasProperty (valueProperty))
                entry.setProperty (valueProperty, child.getProperty (valueProperty), nullptr);

            entries.appendChild (entry, nullptr);
        }

        // The framework would add an entry without a value for each parameter left out, and the
        // next save would lose the value: an entry that keeps the current one is added instead.
        for (auto* parameter : parameters.processor.getParameters())
        {
            const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

            if (ranged != nullptr && ! entries.getChildWithProperty (idProperty, ranged->paramID).isValid())
                entries.appendChild (juce::ValueTree (parameterType, { { idProperty, ranged->paramID } }), nullptr);
        }

        return entries;
    }

    // What a parameter takes for a value: within its range, on its steps.
    float legalValue (const juce::RangedAudioParameter& parameter, float value)
    {
        const auto& range = parameter.getNormalisableRange();
        return range.snapToLegalValue (juce::jlimit (range.start, range.end, value));
    }

    // Each value becomes a number the parameter takes: the parameter's current one in place of
    // one that is not a finite number. The tree is what the next save writes, and a given text
    // that moves no parameter would otherwise be written back as it came, to be read otherwise.
    void makeValuesUsable (juce::ValueTree& values, juce::AudioProcessorValueTreeState& parameters)
    {
        for (auto child : values)
        {
            const auto value = child.getProperty (valueProperty);
            const auto& parameter = *parameters.getParameter (child.getProperty (idProperty).toString());

            child.setProperty (valueProperty,
                               isFiniteNumber (value) ? legalValue (parameter, (float) (double) value)
                                                      : parameter.convertFrom0to1 (parameter.getValue()),
                               nullptr);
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

SavedState readSavedState (const juce::MemoryBlock& block, juce::AudioProcessorValueTreeState& parameters)
{
    if (block.getSize() > largestBlock)
        return {};

    const auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

    if (state == nullptr)
        return {};

    const auto version = state->getStringAttribute (versionAttribute);

    if (version.isNotEmpty() && version != pluginVersion())
        juce::Logger::outputDebugString ("Plugin versions are diffrent between program and stored setting.\n");

    SavedState read;

    if (auto config = parseTree (*state, configStateAttribute, configStateType); config.isValid())
        read.settings = settingsOnly (config);

    if (auto given = parseTree (*state, processorStateAttribute, parametersType); given.isValid())
    {
        read.parameters = parameterEntriesOnly (given, parameters);
        makeValuesUsable (read.parameters, parameters);
    }

    return read;
}

} // namespace tessaline
