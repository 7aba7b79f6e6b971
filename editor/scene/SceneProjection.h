#pragma once

#include "core/PositionMath.h"
#include "editor/scene/GLSceneState.h"

#include <juce_opengl/juce_opengl.h>

namespace tessaline::SceneProjection
{

/** The scene's front-to-back extent in view units. */
constexpr float depthScale = 4.2f;

/** The radius, before the depth is compressed, of the sphere the speakers are drawn on. */
constexpr double speakerRadius = 1.15;

/** A scene point (x right, y front, z up, each in [-3, 3]) in the view's space (x right,
    y up, z towards the viewer): the back of the scene at depth 0, the front at -4.2. */
juce::Vector3D<double> toView (const juce::Vector3D<double>& scenePoint);

/** Where a speaker of that unit direction is drawn: on the speakers' sphere, its depth
    compressed like the sources'. */
juce::Vector3D<double> speakerToView (const juce::Vector3D<double>& direction);

/** The camera: a frustum of +-3 at the near plane 5.9 (far plane 13), placed 6 units in
    front of the scene's back plane and looking towards the front. */
juce::Matrix3D<float> getProjectionMatrix();
juce::Matrix3D<float> getViewMatrix();

/** Where the camera puts a point of view space in the view's square viewport: x and y as
    fractions of its side from the top left, z the window depth (0 near to 1 far). */
juce::Vector3D<double> toViewport (const juce::Vector3D<double>& viewPoint);

/** The window depth (0 near to 1 far) of a point in view space. */
float getWindowDepth (const juce::Vector3D<double>& viewPoint);

/** Places the ambisonic orientation marker and turns it by the rotation the audio gives the
    scene: a positive yaw turns the front to the right, a positive pitch lifts the front, a
    positive roll lifts the left side. */
juce::Matrix3D<float> getMarkerModelMatrix (const RotationAngles& rotation);

} // namespace tessaline::SceneProjection
