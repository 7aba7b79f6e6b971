#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline
{

/** The block that hosts keep in their projects: one element "PluginState" with the version,
    the editor settings and the parameter values, each nested part a whole XML document. */
void writeSavedState (const juce::ValueTree& configState, juce::AudioProcessorValueTreeState& parameters,
                      juce::MemoryBlock& destination);

/** Restores what a saved block holds. Bytes that are not such a block change nothing; a
    nested part that does not parse, or is not the tree it should be, is left out; a parameter
    value that is not a finite number keeps the parameter's current value, one beyond the range
    or between the steps becomes the value that the parameter takes for it. Only what is read is
    kept (the settings' properties, one entry per parameter), and a block far larger than any
    save is not read at all. */
void restoreSavedState (const juce::MemoryBlock& block, juce::ValueTree& configState,
                        juce::AudioProcessorValueTreeState& parameters);

} // namespace tessaline
