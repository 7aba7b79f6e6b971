/*
 * Spherical-to-scene conversion, elevation recovery, and angle wrapping into [-pi, pi] for the
 * fast trigonometry.
 */
#include "core/PositionMath.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace tessaline
{

namespace
{
    constexpr double pi = 3.141592653589793;
    constexpr double twoPi = 6.283185307179586;
}

juce::Vector3D<double> sphericalToCartesian (double radius, double azimuth, double elevation)
{
    using Approx = juce::dsp::FastMathApproximations;
    const auto cosElevation = Approx::cos (elevation);

    // Azimuth 0 points along +y; radius 2, azimuth pi/2, elevation 0 gives about (2, 0, 0).
    return { Approx::sin (azimuth) * radius * cosElevation,
             Approx::cos (azimuth) * radius * cosElevation,
             Approx::sin (elevation) * radius };
}

double elevationOf (const juce::Vector3D<double>& v)
{
    const auto r = std::sqrt (v.x * v.x + v.y * v.y + v.z * v.z);
    return r == 0.0 ? 0.0 : std::asin (v.z / r);
}

double wrapAngle (double angle)
{
    // fmod keeps the angle's sign, so a lies in (-2pi, 2pi); for 4, 4 - 2pi gives about -2.28.
    const auto a = std::fmod (angle, twoPi);

    if (a > pi)
        return a - twoPi;

    if (a < -pi)
        return a + twoPi;

    return a;
}

} // namespace tessaline
