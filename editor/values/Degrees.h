#pragma once

#include <juce_core/juce_core.h>

namespace tessaline
{

/** Typed degrees as radians: the product in double precision, narrowed. */
inline float degreesToRadians (float degrees)
{
    return (float) (degrees * juce::MathConstants<double>::twoPi / 360.0);
}

} // namespace tessaline
