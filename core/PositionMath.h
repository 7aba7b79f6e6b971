#pragma once

#include <juce_opengl/juce_opengl.h>

namespace tessaline
{

/** The scene spans -sceneHalfSize to sceneHalfSize on each axis: the range of the group's
    position and the room the views draw. */
constexpr double sceneHalfSize = 3.0;

/** Scene frame: x right, y front, z up. Azimuth from the front towards the right,
    elevation upwards, both in radians. The trigonometry uses the framework's Padé
    approximations, which are only accurate within [-pi, pi]: callers pass wrapped angles. */
juce::Vector3D<double> sphericalToCartesian (double radius, double azimuth, double elevation);

/** asin (z / |v|), or 0 for the zero vector. */
double elevationOf (const juce::Vector3D<double>& v);

/** Maps an angle into the closed interval [-pi, pi]. */
double wrapAngle (double angle);

} // namespace tessaline
