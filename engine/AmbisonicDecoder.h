#pragma once

#include "core/ParameterInterfaces.h"
#include "engine/DecoderMatrix.h"
#include "engine/ProcessorBase.h"

#include <atomic>

namespace tessaline
{

/** Decodes an ACN stream to the speakers of one output configuration through one fixed
    matrix, after scaling W by the "Density" gain. */
class AmbisonicDecoder : public ProcessorBase
{
public:
    AmbisonicDecoder (IProcessorStateProvider* provider, ChannelConfigId outputConfig, DecoderMatrixSet matrixSet);

    /** Message thread while the chain is built, or the audio thread between two blocks. */
    void setOrder (int newOrder);
    int getOrder() const noexcept                 { return order.load(); }
    const DecoderMatrix& getMatrix() const noexcept { return matrix; }
    ChannelConfigId getOutputConfig() const noexcept { return outputConfig; }
    DecoderMatrixSet getMatrixSet() const noexcept  { return matrixSet; }

    const juce::String getName() const override   { return "AmbisonicDecoder"; }
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ProcessorBase::processBlock;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

private:
    float wGain = 1.0f;
    std::atomic<int> order { 0 };
    DecoderMatrix matrix;
    const ChannelConfigId outputConfig;
    const DecoderMatrixSet matrixSet;
    IProcessorStateProvider* const provider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmbisonicDecoder)
};

} // namespace tessaline
