#pragma once

#include "heap-calls/ModuleHeapCalls.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessaline::host
{

/** Runs the plug-in's block callback as a host's audio thread does and counts the heap calls
    that the plug-in's own library makes in it, from the second block after preparing on (the
    first may set up what later blocks use): the audio thread must not make any. */
class CountedProcessing
{
public:
    explicit CountedProcessing (juce::AudioPluginInstance& instanceToRun) : instance (instanceToRun) {}

    /** Prepares the plug-in and counts afresh. */
    void prepare (double sampleRate, int blockSize);

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Adds "countedBlocks" and "heapCalls" (allocations and releases) to a result. */
    void describeIn (juce::DynamicObject& result) const;

private:
    juce::AudioPluginInstance& instance;
    juce::int64 blocksSincePrepared = 0, countedBlocks = 0;
    HeapCallCount heapCalls;
};

} // namespace tessaline::host
