#pragma once

#include "editor/SceneProjection.h"

namespace klvtest
{

/** Where a point of the 3-D view's space appears in a view of that size, from its top left:
    the camera's projection on a viewport of width x width from the bottom left. */
inline juce::Point<float> windowPositionOf (const juce::Vector3D<double>& p, float width, float height)
{
    const auto m = tessaline::SceneProjection::getProjectionMatrix() * tessaline::SceneProjection::getViewMatrix();
    const auto clip = [&] (int i) { return m.mat[i] * p.x + m.mat[4 + i] * p.y + m.mat[8 + i] * p.z + m.mat[12 + i]; };
    const auto x = (clip (0) / clip (3) + 1.0) / 2.0 * width;
    const auto yUp = (clip (1) / clip (3) + 1.0) / 2.0 * width;
    return { (float) x, (float) (height - yUp) };
}

} // namespace klvtest
