#include "engine/SourcePanner.h"

#include <algorithm>
#include <cmath>

namespace tessaline
{

namespace
{
    constexpr double halfSide = 0.5773502691896258;   // 1 / sqrt 3: the corners lie on the unit sphere
    constexpr double halfPi = 1.5707963267948966;
    constexpr double smoothingSeconds = 0.05;

    // Side of each axis (x, y, z) that a corner lies on, in the cube's channel order.
    constexpr int cornerSides[SourcePanner::numCorners][3] = {
        { 0, 1, 0 }, { 1, 1, 0 }, { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 1 }, { 1, 1, 1 }, { 0, 0, 1 }, { 1, 0, 1 },
    };

    float axisFactor (double coordinate, int side)
    {
        const auto t = (coordinate + halfSide) / (2.0 * halfSide);
        return (float) std::sin ((side == 1 ? t : 1.0 - t) * halfPi);
    }

    bool isFinite (const BiquadCoefficients& set)
    {
        return std::all_of (set.begin(), set.end(), [] (float v) { return std::isfinite (v); });
    }
}

SourcePanner::SourcePanner (const AttenuationSlot& slotToFollow)
    : slot (&slotToFollow),
      coefficients (new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f)),
      shelf (coefficients)
{
}

float SourcePanner::getCornerGain (int corner) const
{
    auto p = position;
    const auto largest = std::max ({ std::abs (p.x), std::abs (p.y), std::abs (p.z) });

    // Outside the cube, the source moves along its ray onto the cube's surface.
    if (largest > halfSide)
        p = p * (halfSide / largest);

    const auto* side = cornerSides[corner];
    return axisFactor (p.y, side[1]) * axisFactor (p.x, side[0]) * axisFactor (p.z, side[2])
           * slot->gain.load();
}

void SourcePanner::setPosition (float x, float y, float z)
{
    position = { x, y, z };

    for (int corner = 0; corner < numCorners; ++corner)
        cornerGains[(size_t) corner].setTargetValue (getCornerGain (corner));
}

void SourcePanner::updateShelf()
{
    BiquadCoefficients next;

    // A set that is not finite would poison the filters for good: keep the current one.
    if (slot->shelf.readIfChanged (next, lastShelf) && isFinite (next))
    {
        auto* raw = coefficients->getRawCoefficients();
        std::copy (next.begin(), next.end(), raw);
    }
}

void SourcePanner::prepare (double sampleRate)
{
    for (auto& gain : cornerGains)
        gain.reset ((int) std::floor (smoothingSeconds * sampleRate));

    shelf.reset();
}

void SourcePanner::process (const float* input, float* scratch, juce::AudioBuffer<float>& mix, int numSamples)
{
    juce::FloatVectorOperations::copy (scratch, input, numSamples);
    filter (scratch, numSamples);

    for (int corner = 0; corner < numCorners; ++corner)
    {
        auto& gain = cornerGains[(size_t) corner];
        auto* out = mix.getWritePointer (corner);

        if (! gain.isSmoothing())
        {
            juce::FloatVectorOperations::addWithMultiply (out, scratch, gain.getTargetValue(), numSamples);
            continue;
        }

        for (int i = 0; i < numSamples; ++i)
            out[i] += gain.getNextValue() * scratch[i];
    }
}

void SourcePanner::filter (float* samples, int numSamples)
{
    if (numSamples == 0)
        return;

    float* channels[] = { samples };
    juce::dsp::AudioBlock<float> block (channels, 1, (size_t) numSamples);
    shelf.process (juce::dsp::ProcessContextReplacing<float> (block));

    // A non-finite input leaves its mark in the filter state, and so in the last sample:
    // start the filter afresh instead of letting it sound NaN for ever.
    if (! std::isfinite (samples[numSamples - 1]))
    {
        shelf.reset();
        juce::FloatVectorOperations::clear (samples, numSamples);
    }
}

} // namespace tessaline
