#pragma once

#include "DrawingKit.h"

#include <juce_opengl/juce_opengl.h>

namespace artwork
{

/** Where the 3-D view's renderer puts a point of its view space (x right, y up, z
    towards the viewer; the scene's back at depth 0, its front at -depthScale) in its
    square viewport: the same frustum and camera, as fractions of the picture. */
class RoomProjection
{
public:
    static constexpr float halfSize = 3.0f;
    static constexpr float depthScale = 4.2f;

    juce::Point<float> toPicture (juce::Vector3D<float> point) const;

private:
    const juce::Matrix3D<float> projection = juce::Matrix3D<float>::fromFrustum (-3.0f, 3.0f, -3.0f, 3.0f, 5.9f, 13.0f);
    const juce::Vector3D<float> camera { 0.0f, 0.0f, 6.0f };
};

/** The inside of the scene's room as the 3-D view shows it behind its sprites. */
juce::Image drawRoom (const DrawingKit& kit, Appearance appearance);

} // namespace artwork
