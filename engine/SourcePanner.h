#pragma once

#include "core/AttenuationTypes.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace tessaline
{

/** One source of the group: filters its channel with the distance high shelf of its slot
    and pans it onto the eight cube corners with smoothed gains. The shelf runs once, before
    the panning: for steady gains that is the same as one shelf per corner, at an eighth of
    the cost. */
class SourcePanner
{
public:
    static constexpr int numCorners = 8;

    explicit SourcePanner (const AttenuationSlot& slot);

    /** Sets new corner-gain targets from this position and the slot's current gain. */
    void setPosition (float x, float y, float z);
    float getCornerGain (int corner) const;

    /** Audio thread, at the start of a block: takes the slot's newest shelf, if any. */
    void updateShelf();

    void prepare (double sampleRate);

    /** Adds this source to the numCorners channels of mix; scratch holds numSamples samples. */
    void process (const float* input, float* scratch, juce::AudioBuffer<float>& mix, int numSamples);

private:
    void filter (float* samples, int numSamples);

    juce::Vector3D<double> position;
    const AttenuationSlot* slot;
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, numCorners> cornerGains;
    juce::dsp::IIR::Coefficients<float>::Ptr coefficients;
    juce::dsp::IIR::Filter<float> shelf;
    std::uint32_t lastShelf = PublishedBiquad::neverRead;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourcePanner)
};

} // namespace tessaline
