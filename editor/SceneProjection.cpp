/*
 * Maps scene positions into the view space used for drawing and supplies the matrices that draw
 * it. Scene x stays x, scene z becomes view up, and scene y, the front, becomes a depth at or
 * below zero. The view matrix sets the camera cameraDistance back, and the projection is a
 * symmetric frustum.
 */
#include "editor/SceneProjection.h"

namespace tessaline::SceneProjection
{

namespace
{
    constexpr double sceneHalfSize = 3.0;
    constexpr double speakerRadius = 1.15;
    constexpr float frustumHalfSize = 3.0f, nearPlane = 5.9f, farPlane = 13.0f;
    constexpr float cameraDistance = 6.0f;
    constexpr float markerDepth = -2.3f;

    double depthOf (double front)
    {
        // Front -3 maps to depth 0, front 0 to -depthScale / 2, and front 3 to -depthScale.
        return -depthScale * (front + sceneHalfSize) / (2.0 * sceneHalfSize);
    }

    // Right-handed rotations acting on column vectors (the constructor takes columns).
    juce::Matrix3D<float> rotationAboutX (float a)
    {
        const auto c = std::cos (a), s = std::sin (a);
        return { 1, 0, 0, 0,   0, c, s, 0,   0, -s, c, 0,   0, 0, 0, 1 };
    }

    juce::Matrix3D<float> rotationAboutY (float a)
    {
        const auto c = std::cos (a), s = std::sin (a);
        return { c, 0, -s, 0,   0, 1, 0, 0,   s, 0, c, 0,   0, 0, 0, 1 };
    }

    juce::Matrix3D<float> rotationAboutZ (float a)
    {
        const auto c = std::cos (a), s = std::sin (a);
        return { c, s, 0, 0,   -s, c, 0, 0,   0, 0, 1, 0,   0, 0, 0, 1 };
    }
}

juce::Vector3D<double> toView (const juce::Vector3D<double>& p)
{
    return { p.x, p.z, depthOf (p.y) };
}

juce::Vector3D<double> speakerToView (const juce::Vector3D<double>& d)
{
    return { speakerRadius * d.x, speakerRadius * d.z, speakerRadius * depthOf (d.y) };
}

juce::Matrix3D<float> getProjectionMatrix()
{
    return juce::Matrix3D<float>::fromFrustum (-frustumHalfSize, frustumHalfSize, -frustumHalfSize, frustumHalfSize, nearPlane, farPlane);
}

juce::Matrix3D<float> getViewMatrix()
{
    return juce::Matrix3D<float>::fromTranslation ({ 0.0f, 0.0f, -cameraDistance });
}

float getWindowDepth (const juce::Vector3D<double>& p)
{
    const auto m = getProjectionMatrix() * getViewMatrix();
    // Row i of the column-major matrix applied to (x, y, z, 1).
    const auto row = [&] (int i) { return m.mat[i] * p.x + m.mat[4 + i] * p.y + m.mat[8 + i] * p.z + m.mat[12 + i]; };
    // Clip z over w runs from -1 at the near plane to 1 at the far plane, and this maps it to 0 to
    // 1.
    return (float) ((row (2) / row (3) + 1.0) / 2.0);
}

// Applied right to left: yaw about view up first, then pitch, then roll, then the move to
// markerDepth.
juce::Matrix3D<float> getMarkerModelMatrix (const SceneRotation& r)
{
    // In view space the front is -z, the left -x and up +y.
    return juce::Matrix3D<float>::fromTranslation ({ 0.0f, 0.0f, markerDepth })
         * rotationAboutZ (-r.roll) * rotationAboutX (r.pitch) * rotationAboutY (-r.yaw);
}

} // namespace tessaline::SceneProjection
