/*
 * Takes apart and rebuilds the state a JUCE host keeps for a VST3 plug-in. That state is binary
 * XML whose IComponent child holds the component state in base64; ofComponentState splits that
 * into the plug-in's header-and-text block and the client's trailing data. withBlock goes the
 * other way, putting a new block in front of the kept client data. The free functions read and
 * edit the XML documents stored as text attributes inside a plug-in block.
 */
#include "support/host/HostedState.h"

namespace klvtest
{

namespace
{
    const juce::String componentTag { "IComponent" };
    constexpr size_t headerSize = 8;   // magic number and text length of the framework's binary XML

    std::unique_ptr<juce::XmlElement> nestedDocument (const juce::MemoryBlock& block, const char* attribute)
    {
        // Gives null when the block is not binary XML or the attribute's text does not parse as
        // XML.
        if (const auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
            return juce::parseXML (state->getStringAttribute (attribute));

        return {};
    }
}

HostedState HostedState::of (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock saved;
    instance.getStateInformation (saved);
    return fromHostData (saved);
}

HostedState HostedState::fromHostData (const juce::MemoryBlock& saved)
{
    juce::MemoryBlock component;

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize()))
        if (const auto* element = xml->getChildByName (componentTag))
            component.fromBase64Encoding (element->getAllSubText());

    return ofComponentState (component);
}

HostedState HostedState::ofComponentState (const juce::MemoryBlock& component)
{
    HostedState state;

    // A component shorter than the header cannot hold a block, so both parts stay empty.
    if (component.getSize() < headerSize)
        return state;

    // The block's text length is in its header; the text is followed by a terminating zero.
    const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (component.getData(), 4));
    // The block ends after the header, the text and its zero; a text length of 100 makes it 8 +
    // 100 + 1 = 109 bytes. A length larger than the data is capped at the whole component, which
    // leaves no client data.
    const auto blockSize = juce::jmin (component.getSize(), headerSize + textLength + 1);

    state.block.append (component.getData(), blockSize);
    state.clientData.append (juce::addBytesToPointer (component.getData(), blockSize), component.getSize() - blockSize);
    return state;
}

juce::MemoryBlock HostedState::componentStateWith (const juce::MemoryBlock& newBlock) const
{
    // The client data is appended unchanged, so only the plug-in's part differs from what was
    // saved.
    auto component = newBlock;
    component.append (clientData.getData(), clientData.getSize());
    return component;
}

juce::MemoryBlock HostedState::withBlock (const juce::MemoryBlock& newBlock) const
{
    // Only the IComponent element is written, so other children of the saved host state are not
    // carried over.
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement (componentTag)->addTextElement (componentStateWith (newBlock).toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (state, result);
    return result;
}

void HostedState::load (juce::AudioPluginInstance& instance, const juce::MemoryBlock& newBlock) const
{
    const auto state = withBlock (newBlock);
    instance.setStateInformation (state.getData(), (int) state.getSize());
}

std::multimap<juce::String, juce::String> savedParameterValues (const juce::MemoryBlock& block)
{
    std::multimap<juce::String, juce::String> values;

    if (const auto parameters = nestedDocument (block, "ProcessorState"))
        for (const auto* child : parameters->getChildIterator())
            values.emplace (child->getStringAttribute ("id"), child->getStringAttribute ("value"));

    return values;
}

juce::String savedSetting (const juce::MemoryBlock& block, const juce::String& name)
{
    const auto settings = nestedDocument (block, "ConfigState");
    return settings != nullptr ? settings->getStringAttribute (name) : juce::String();
}

juce::MemoryBlock withSettings (const juce::MemoryBlock& block, bool isAdvanced, bool isDark)
{
    auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    auto settings = juce::parseXML (state->getStringAttribute ("ConfigState"));
    // The booleans are stored as 0 or 1.
    settings->setAttribute ("isAdvanced", (int) isAdvanced);
    settings->setAttribute ("isDark", (int) isDark);
    state->setAttribute ("ConfigState", settings->toString());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*state, result);
    return result;
}

} // namespace klvtest
