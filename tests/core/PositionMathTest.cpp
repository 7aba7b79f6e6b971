/*
 * Checks the spherical-to-Cartesian conversion, elevation from a vector, and angle wrapping in
 * PositionMath. The cases fix the scene frame: azimuth 0 points along +y, azimuth -π/6 moves
 * towards -x, elevation π/2 points along +z, and the conversion's approximation leaves known small
 * errors near π.
 */
#include "core/PositionMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaline;

namespace
{
    constexpr double pi = 3.141592653589793;

    struct SphericalCase
    {
        double radius, azimuth, elevation;
        juce::Vector3D<double> expected;
        // Tolerance is set per case because the approximation's error grows towards the end of its
        // range.
        double tolerance;
    };

    class SphericalToCartesian : public ::testing::TestWithParam<SphericalCase> {};
}

TEST_P (SphericalToCartesian, followsTheSceneFrameAndTheApproximation)
{
    const auto& c = GetParam();
    const auto v = sphericalToCartesian (c.radius, c.azimuth, c.elevation);
    EXPECT_NEAR (v.x, c.expected.x, c.tolerance);
    EXPECT_NEAR (v.y, c.expected.y, c.tolerance);
    EXPECT_NEAR (v.z, c.expected.z, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P (Cases, SphericalToCartesian, ::testing::Values (
    SphericalCase { 1, 0, 0, { 0, 1, 0 }, 1e-12 },
    SphericalCase { 1, -pi / 6, 0, { -0.5, 0.8660254, 0 }, 1e-5 },
    SphericalCase { 1, 0, pi / 2, { 0, -6.6e-9, 1 }, 1e-9 },
    // At the end of its range the approximation's error shows, by design.
    SphericalCase { 1, pi, 0, { -1.1e-5, -1.0000735, 0 }, 2e-7 },
    SphericalCase { 0, 1.2, -0.7, { 0, 0, 0 }, 0.0 }));

TEST (ElevationOf, handlesZeroAndPoles)
{
    // The origin has elevation 0 rather than an undefined result.
    EXPECT_EQ (elevationOf ({ 0, 0, 0 }), 0.0);
    EXPECT_DOUBLE_EQ (elevationOf ({ 0, 0, -2 }), -pi / 2);
    EXPECT_DOUBLE_EQ (elevationOf ({ 1, 1, 0 }), 0.0);
}

TEST (WrapAngle, mapsIntoTheClosedInterval)
{
    // Both ends, π and -π, stay as they are, so the interval is closed; 7.0 loses one 2π.
    const struct { double in, out; } cases[] = {
        { 3 * pi / 2, -pi / 2 }, { -3 * pi / 2, pi / 2 }, { pi, pi }, { -pi, -pi }, { 7.0, 7.0 - 2 * pi }, { 0.5, 0.5 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (wrapAngle (c.in), c.out, 1e-12) << c.in;

    // Exact equality on top of the tolerance check, so neither end is shifted by rounding.
    EXPECT_EQ (wrapAngle (pi), pi);
    EXPECT_EQ (wrapAngle (-pi), -pi);
}
