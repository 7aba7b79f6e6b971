#pragma once

// Minimal stand-ins that let the processor build and run until the allocation guard,
// the level analyser and the processing graph exist.

#include "engine/ProcessorBase.h"

/** Stand-in level analyser: accepts the calls, measures nothing. */
class LevelAnalyzer
{
public:
    LevelAnalyzer()                                { setNumChannels (1); }
    void setNumChannels (int count)                { peakLevels.clearQuick(); peakLevels.insertMultiple (0, 0.0f, count); rmsLevels = peakLevels; }
    void prepare (double, double, double)          {}
    void push (const juce::AudioBuffer<float>&)    {}

    juce::Array<float> peakLevels, rmsLevels;
};

namespace tessaline
{

/** Stand-in allocation guard scope: arms nothing. */
struct AllocationHookScope
{
    explicit AllocationHookScope (void (*)()) {}
};

/** Stand-in engine: outputs silence. */
class ProcessorGraphStandIn : public ProcessorBase
{
public:
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    using ProcessorBase::processBlock;
};

} // namespace tessaline
