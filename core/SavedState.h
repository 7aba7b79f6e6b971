#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline
{

/** The block that hosts keep in their projects: one element "PluginState" with the version,
    the editor settings and the parameter values, each nested part a whole XML document. */
void writeSavedState (const juce::ValueTree& configState, juce::AudioProcessorValueTreeState& parameters,
                      juce::MemoryBlock& destination);

/** What a saved block holds, read: the editor settings and the parameter values, each an
    invalid tree when the block holds no usable one. */
struct SavedState
{
    juce::ValueTree settings, parameters;
};

/** Reads a saved block. Bytes that are not such a block give nothing; a nested part that does
    not parse, or is not the tree it should be, is left out; a parameter value that is not a
    finite number becomes the parameter's current value, one beyond the range or between the
    steps the value that the parameter takes for it. Only what is read is kept (the settings'
    properties, one entry per parameter), and a block far larger than any save is not read
    at all. The parameter entries are ready for the parameter state's replaceState. */
SavedState readSavedState (const juce::MemoryBlock& block, juce::AudioProcessorValueTreeState& parameters);

} // namespace tessaline
