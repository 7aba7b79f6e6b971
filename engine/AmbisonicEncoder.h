#pragma once

#include "engine/ProcessorBase.h"

#include <atomic>
#include <vector>

namespace tessaline
{

/** Encodes the eight-channel cube into an ACN stream: each corner is a plane wave from its
    direction. The coefficients cover the order of the output bus; a lower order set with
    setOrder silences the higher channels, so the order can change between blocks without
    a new prepare. */
class AmbisonicEncoder : public ProcessorBase
{
public:
    AmbisonicEncoder() = default;

    const juce::String getName() const override { return "AmbisonicEncoder"; }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Takes effect at the next block; an order above the bus order acts as the bus order. */
    void setOrder (int newOrder) { order = newOrder; }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ProcessorBase::processBlock;

protected:
    bool applyBusLayouts (const BusesLayout& layouts) override;

private:
    void encodeChannel (const float* const* corners, int channel, float* out, int numSamples) const;

    // Read on the audio thread; the transcoder may change it there between blocks.
    std::atomic<int> order { 0 };
    juce::AudioBuffer<float> encodeBuffer;
    std::vector<std::vector<double>> coefficients;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmbisonicEncoder)
};

} // namespace tessaline
