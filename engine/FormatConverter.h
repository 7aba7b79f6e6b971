#pragma once

#include "engine/ProcessorBase.h"

namespace tessaline
{

/** Re-orders and re-weights channels by a fixed routing table; type 2 turns FuMa into
    ACN channel order with SN3D weighting. Other types pass the block unchanged. */
class FormatConverter : public ProcessorBase
{
public:
    static constexpr int fumaToAcn = 2;

    void setConversionType (int type) noexcept   { conversionType = type; }
    int getConversionType() const noexcept       { return conversionType; }

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using ProcessorBase::processBlock;

private:
    int conversionType = 0;
};

} // namespace tessaline
