#pragma once

#include "editor/scene/SceneProjection.h"

namespace klvtest
{

/** Where a point of the 3-D view's space appears in a view of that size, from its top left:
    the camera's projection on a viewport of width x width from the bottom left. */
inline juce::Point<float> windowPositionOf (const juce::Vector3D<double>& p, float width, float height)
{
    const auto inViewport = tessaline::SceneProjection::toViewport (p);
    return { (float) (inViewport.x * width), (float) (height - width + inViewport.y * width) };
}

} // namespace klvtest
