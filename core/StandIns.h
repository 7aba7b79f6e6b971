#pragma once

// Minimal stand-ins that let the processor build and run until the parameter manager
// and the processing graph exist.

#include "engine/ProcessorBase.h"

namespace tessaline
{

/** Stand-in parameter state: only the two channel-configuration choices. */
class ParameterStateStandIn
{
public:
    explicit ParameterStateStandIn (juce::AudioProcessor& processor);
    juce::String getValueText (const juce::String& id) const;
    juce::AudioProcessorValueTreeState state;
};

/** Stand-in engine: outputs silence. */
class ProcessorGraphStandIn : public ProcessorBase
{
public:
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    using ProcessorBase::processBlock;
};

} // namespace tessaline
