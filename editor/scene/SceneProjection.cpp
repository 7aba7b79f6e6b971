/*
 * Maps scene coordinates into the view space of the 3-D display and supplies the fixed camera.
 * Scene x and z become view x and y, and the scene's front axis becomes a depth running from 0 at
 * the back to -depthScale at the front. toViewport multiplies by the same projection and view
 * matrices the renderer uploads, so window depths computed here match the drawn frame. The marker
 * matrix re-expresses the audio rotation in view axes.
 */
#include "editor/scene/SceneProjection.h"

#include "core/SceneRotation.h"

#include <cmath>

namespace tessaline::SceneProjection
{

namespace
{
    // The back plane lies 6 units from the camera, where the visible half-width is 3 × 6 / 5.9 ≈
    // 3.05, so the scene's ±3 just fits. At the front, 10.2 units away, the half-width is about
    // 5.19, so the front looks smaller.
    constexpr float frustumHalfSize = 3.0f, nearPlane = 5.9f, farPlane = 13.0f;
    constexpr float cameraDistance = 6.0f;
    // The marker sits near the middle of the scene's 0 to -4.2 depth range.
    constexpr float markerDepth = -2.3f;

    double depthOf (double front)
    {
        // Front -3 gives 0, front 0 gives -2.1, and front 3 gives -4.2.
        return -depthScale * (front + sceneHalfSize) / (2.0 * sceneHalfSize);
    }
}

juce::Vector3D<double> toView (const juce::Vector3D<double>& p)
{
    return { p.x, p.z, depthOf (p.y) };
}

juce::Vector3D<double> speakerToView (const juce::Vector3D<double>& d)
{
    // A speaker straight ahead (y = 1) gets depth 1.15 × depthOf(1) = 1.15 × -2.8 = -3.22, and one
    // straight behind gets 1.15 × -1.4 = -1.61.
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

juce::Vector3D<double> toViewport (const juce::Vector3D<double>& p)
{
    // The matrices are column-major (mat[column * 4 + row]), so clip(i) is row i of the product
    // applied to (x, y, z, 1).
    const auto m = getProjectionMatrix() * getViewMatrix();
    const auto clip = [&] (int i) { return m.mat[i] * p.x + m.mat[4 + i] * p.y + m.mat[8 + i] * p.z + m.mat[12 + i]; };
    // Under this perspective, w is the point's distance in front of the camera; a point at depth 0
    // gives w = 6.
    const auto w = clip (3);

    // Normalised device coordinates, y turned to run down from the top.
    return { (clip (0) / w + 1.0) / 2.0, (1.0 - clip (1) / w) / 2.0, (clip (2) / w + 1.0) / 2.0 };
}

float getWindowDepth (const juce::Vector3D<double>& p)
{
    return (float) toViewport (p).z;
}

juce::Matrix3D<float> getMarkerModelMatrix (const RotationAngles& r)
{
    // sceneRotation receives the sine and cosine of each angle, and its result is indexed as
    // [row][column].
    const auto scene = sceneRotation (std::sin (r.yaw), std::cos (r.yaw), std::sin (r.pitch), std::cos (r.pitch),
                                      std::sin (r.roll), std::cos (r.roll));

    // The same rotation in view space, whose axes are the scene's x, z and -y.
    constexpr size_t sceneAxis[] { 0, 2, 1 };
    constexpr float sign[] { 1.0f, 1.0f, -1.0f };
    juce::Matrix3D<float> rotation;

    // View row r takes scene row sceneAxis[r]. An entry with exactly one index on the flipped y
    // axis changes sign, while one with both indices on it keeps its sign.
    for (size_t row = 0; row < 3; ++row)
        for (size_t column = 0; column < 3; ++column)
            rotation.mat[column * 4 + row] = sign[row] * sign[column] * scene[sceneAxis[row]][sceneAxis[column]];

    // The rotation applies first, then the marker moves to its depth.
    return juce::Matrix3D<float>::fromTranslation ({ 0.0f, 0.0f, markerDepth }) * rotation;
}

} // namespace tessaline::SceneProjection
