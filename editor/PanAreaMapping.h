#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessaline
{

/** The top view of the scene, front at the top: a scene point (x, y) as fractions of the
    view's width from the left and of its height from the top. The scene spans -3 to 3. */
inline juce::Point<float> toViewFractions (const juce::Vector3D<double>& scenePosition)
{
    constexpr double sceneSize = 6.0, halfSceneSize = 3.0;
    return { (float) ((scenePosition.x + halfSceneSize) / sceneSize),
             (float) (1.0 - (scenePosition.y + halfSceneSize) / sceneSize) };
}

} // namespace tessaline
