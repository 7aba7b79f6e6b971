#pragma once

#include "core/PositionMath.h"

namespace tessaline
{

/** The top view of the scene, front at the top: a scene point (x, y) as fractions of the
    view's width from the left and of its height from the top. */
inline juce::Point<float> toViewFractions (const juce::Vector3D<double>& scenePosition)
{
    constexpr double sceneSize = 2.0 * sceneHalfSize;
    return { (float) ((scenePosition.x + sceneHalfSize) / sceneSize),
             (float) (1.0 - (scenePosition.y + sceneHalfSize) / sceneSize) };
}

} // namespace tessaline
