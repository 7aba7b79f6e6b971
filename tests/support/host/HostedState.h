#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace klvtest
{

/** The plug-in's own saved state inside what a JUCE host keeps for a VST3 plug-in.

    The host stores the component's state base64-encoded in an XML element; the
    plug-in client appends private data of its own after the plug-in's block. The
    block is replaced and the client's data kept, so that whatever is put in the
    block reaches the plug-in's own restore.
*/
class HostedState
{
public:
    /** What the instance saves now, split into the plug-in's block and the client's data. */
    static HostedState of (juce::AudioPluginInstance& instance);

    /** The same, from what the host got from the instance, as a host's state file keeps it. */
    static HostedState fromHostData (const juce::MemoryBlock& saved);

    /** A VST3 component's state, split into the plug-in's block and the client's data. */
    static HostedState ofComponentState (const juce::MemoryBlock& component);

    /** The VST3 component's state whose plug-in block is the given one. */
    juce::MemoryBlock componentStateWith (const juce::MemoryBlock& block) const;

    /** The host's form of a state whose plug-in block is the given one. */
    juce::MemoryBlock withBlock (const juce::MemoryBlock& block) const;

    /** Hands the instance a state whose plug-in block is the given one. */
    void load (juce::AudioPluginInstance& instance, const juce::MemoryBlock& block) const;

    juce::MemoryBlock block, clientData;
};

/** The nested parameter document of a plug-in block, as id to value (every entry, in case of repeats); empty if the block holds none. */
std::multimap<juce::String, juce::String> savedParameterValues (const juce::MemoryBlock& block);

/** One attribute of the nested settings document of a plug-in block. */
juce::String savedSetting (const juce::MemoryBlock& block, const juce::String& name);

/** The plug-in block with both editor settings set. */
juce::MemoryBlock withSettings (const juce::MemoryBlock& block, bool isAdvanced, bool isDark);

} // namespace klvtest
