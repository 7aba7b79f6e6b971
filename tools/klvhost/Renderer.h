#pragma once

#include "klvhost/CommandLine.h"
#include "heap-calls/ModuleHeapCalls.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline::host
{

/** Runs an input through the plug-in block by block into a 32-bit float WAV file. */
class Renderer
{
public:
    Renderer (juce::AudioPluginInstance& instanceToRun, const RenderSettings& settingsToUse)
        : instance (instanceToRun), settings (settingsToUse) {}

    /** Renders and returns the file, the format and the output statistics. */
    juce::var render (const juce::File& output);

private:
    /** Runs silent blocks at real-time pace, as a DAW does while stopped, so that work the
        plug-in does on its message thread (building its chain, applying changes) is done. */
    void settle (juce::AudioBuffer<float>& buffer);

    /** Lets the message thread run for as long as one block lasts. */
    void runMessagesForOneBlock();

    /** Sets the parameters whose change falls before the end of the block at position. */
    void applyChangesDue (juce::int64 position, int numSamples, size_t& nextChange);

    /** Runs one block; from the second block after preparing, it counts the plug-in's
        heap calls: the audio thread must not make any. */
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    juce::AudioPluginInstance& instance;
    const RenderSettings& settings;
    juce::int64 blocksSincePrepared = 0, countedBlocks = 0;
    HeapCallCount heapCalls;
};

} // namespace tessaline::host
