/*
 * Declares the cube panner, which holds one SourcePanner per attenuation slot, scratch buffers
 * sized in prepareToPlay, and a position list reused for every block.
 */
#pragma once

#include "core/ParameterInterfaces.h"
#include "engine/ProcessorBase.h"
#include "engine/SourcePanner.h"

#include <memory>
#include <vector>

namespace tessaline
{

/** Pans every input channel, a source of the group, onto the eight-channel cube. */
class Panner3D : public ProcessorBase
{
public:
    explicit Panner3D (IProcessorStateProvider* provider);

    // Accepts any input channel count that matches a known configuration, but only an
    // eight-channel output.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ProcessorBase::processBlock;

private:
    void mixSources (const juce::AudioBuffer<float>& buffer, int numSources, int start, int numSamples);

    IProcessorStateProvider* const stateProvider;
    std::vector<std::unique_ptr<SourcePanner>> sources;
    juce::AudioBuffer<float> sourceBuffer, mixBuffer;
    // Cleared and refilled on each block rather than rebuilt, so its reserved memory is reused.
    PositionList positions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Panner3D)
};

} // namespace tessaline
