#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <vector>

namespace tessaline
{

enum class AttenuationCurve : int { Cosine = 0, Linear = 1, Off = 2 };
enum class AttenuationShape : int { Cubic = 0, Spherical = 1 };

/** One per source: its distance gain and the high shelf that its filter follows. */
struct AttenuationSlot
{
    juce::dsp::IIR::Coefficients<float>::Ptr coefficients;
    std::atomic<float> gain { 1.0f };
};

using AttenuationSlots = std::vector<AttenuationSlot>;

} // namespace tessaline
