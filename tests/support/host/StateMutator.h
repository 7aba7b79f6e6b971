#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace klvtest
{

/** Damaged forms of a real saved plug-in block, for feeding to a restore.

    The block is the framework's binary XML: an element "PluginState" whose attributes
    hold the version and two nested XML documents (the settings and the parameters).
    Some damage hits the bytes and the header; most of it is made inside the nested
    documents, so that it gets past the header and the outer parse to the code that
    reads the values. Case n always gives the same block for the same seed.
*/
class StateMutator
{
public:
    /** `largest` bounds the biggest sizes made (nesting depth, text lengths, tree sizes). */
    StateMutator (const juce::MemoryBlock& savedBlock, juce::int64 seed, int largest);

    struct Case
    {
        juce::String kind;
        juce::MemoryBlock block;
    };

    /** The n-th case; the kinds take turns. */
    Case make (int n) const;

    /** The saved block cut to the given size. */
    juce::MemoryBlock truncated (size_t size) const;

    static int numKinds();

private:
    struct Maker;
    juce::MemoryBlock saved;
    std::unique_ptr<juce::XmlElement> state;
    juce::int64 seed;
    int largest;
};

} // namespace klvtest
