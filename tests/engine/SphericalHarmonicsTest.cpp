/*
 * Checks the real spherical harmonics up to degree 7 (64 channels, in channel order l(l+1)+m). It
 * checks fixed values at a few telling directions, agreement with closed forms and the zonal
 * recurrence, and orthonormality over a quadrature grid. It also checks the per-order writers and
 * the selector that returns them. Every direction is given in scene coordinates, and one helper
 * turns each into the evaluator's argument order (-y, x, z).
 */
#include "engine/SphericalHarmonics.h"

#include "SphereGrid.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaline;

namespace
{
    // Every caller passes (-y, x, z) of a scene vector.
    std::array<double, 64> harmonicsOfScene (double x, double y, double z)
    {
        // Degree 7 yields (7 + 1)^2 = 64 values, so every test here can index any channel up to
        // 63.
        return evaluateSphericalHarmonics<7> (-y, x, z);
    }

    std::array<double, 64> harmonicsOfAngles (double azimuthDegrees, double elevationDegrees)
    {
        const auto azimuth = juce::degreesToRadians (azimuthDegrees);
        const auto elevation = juce::degreesToRadians (elevationDegrees);
        // Azimuth turns from front towards +x and elevation lifts towards +z. For example, azimuth
        // -30 and elevation 30 give x = sin(-30°)cos 30° ≈ -0.433, y ≈ 0.75 and z = 0.5, a point
        // front-left and up, since these tests treat -x as left.
        return harmonicsOfScene (std::sin (azimuth) * std::cos (elevation), std::cos (azimuth) * std::cos (elevation),
                                 std::sin (elevation));
    }

    struct Expected
    {
        int channel;
        double value;
    };

    // Each listed channel must match within 1e-9, and channels not listed go unchecked; name only
    // labels the failure messages.
    void expectChannels (const std::array<double, 64>& values, std::initializer_list<Expected> expected, const char* name)
    {
        for (const auto& e : expected)
            EXPECT_NEAR (values[(size_t) e.channel], e.value, 1e-9) << name << " channel " << e.channel;
    }

    // Expected value of each degree's sectoral harmonic (m = l, channel l*l + 2l) straight ahead,
    // indexed by l.
    constexpr double sectoral[] = { 0.28209479177387814, 0.4886025119029199, 0.5462742152960396, 0.5900435899266434,
                                    0.6258357354491761, 0.6563820568401701, 0.6831841051919142, 0.7071627325245962 };
}

TEST (SphericalHarmonics, valuesAtTellingDirections)
{
    const auto front = harmonicsOfScene (0, 1, 0);
    expectChannels (front, { { 0, 0.28209479177387814 }, { 3, 0.4886025119029199 }, { 6, -0.31539156525252 },
                             { 8, 0.5462742152960396 }, { 1, 0 }, { 2, 0 }, { 4, 0 }, { 5, 0 }, { 7, 0 } }, "front");

    // l*l + 2*l equals l(l+1) + l, the m = l channel; for example, l = 3 gives channel 15.
    for (int l = 0; l <= 7; ++l)
        EXPECT_NEAR (front[(size_t) (l * l + 2 * l)], sectoral[l], 1e-12) << "front sectoral " << l;

    // Straight left, channels 1, 9, 25 and 49 (m = -l for odd l) carry the front's sectoral
    // magnitudes with alternating signs, and channel 8 flips its front sign.
    expectChannels (harmonicsOfScene (-1, 0, 0), { { 1, 0.4886025119029199 }, { 8, -0.5462742152960396 },
                                                   { 9, -0.5900435899266434 }, { 25, 0.6563820568401701 },
                                                   { 49, -0.7071627325245962 } }, "left");

    const double zonal[] = { 0.28209479177387814, 0.4886025119029199, 0.63078313050504, 0.7463526651802308,
                             0.8462843753216346, 0.9356025796273891, 1.0171072362820555, 1.0925484305920798 };
    const auto up = harmonicsOfScene (0, 0, 1);

    // Straight up, only the m = 0 channel l(l+1) of each degree survives (degree 3 is channel 12),
    // and every other channel must be zero to 1e-12.
    for (int l = 0; l <= 7; ++l)
        for (int m = -l; m <= l; ++m)
            EXPECT_NEAR (up[(size_t) (l * (l + 1) + m)], m == 0 ? zonal[l] : 0.0, 1e-12) << "up " << l << ", " << m;

    expectChannels (harmonicsOfAngles (-30, 30),
                    { { 0, 0.282094792 }, { 1, 0.211571094 }, { 2, 0.244301256 }, { 3, 0.366451884 }, { 4, 0.354815511 },
                      { 5, 0.236543674 }, { 6, -0.078847891 }, { 7, 0.409705661 }, { 8, 0.204852831 },
                      { 9, 0.383244554 }, { 15, 0 }, { 63, -0.223750708 } }, "front-left up");
}

TEST (SphericalHarmonics, recurrenceAndClosedFormsAgree)
{
    // channel 12 = (1.865881662950577 w^2 - 1.1195289977703462) w, whose recurrence step uses
    // A(4, 0) = 1.984313483298443 and B(4, 0) = -1.0062305898749055 to reach channel 20.
    for (const auto w : { -0.9, -0.3, 0.0, 0.4, 0.8 })
    {
        // (r, 0, w) is a unit vector with z = w, so the zonal channels 6, 12 and 20 depend on w
        // alone as it sweeps from -0.9 to 0.8.
        const auto r = std::sqrt (1.0 - w * w);
        const auto h = evaluateSphericalHarmonics<4> (r, 0.0, w);
        const auto channel6 = 0.94617469575756 * w * w - 0.31539156525252;
        const auto channel12 = (1.865881662950577 * w * w - 1.1195289977703462) * w;

        EXPECT_NEAR (h[6], channel6, 1e-13) << w;
        EXPECT_NEAR (h[12], channel12, 1e-13) << w;
        // Channel 20 must equal the recurrence built from the two zonal channels below it, within
        // rounding.
        EXPECT_NEAR (h[20], 1.984313483298443 * w * channel12 - 1.0062305898749055 * channel6, 1e-13) << w;
    }
}

TEST (SphericalHarmonics, orthonormalOverTheSphere)
{
    // 16 Gauss-Legendre rings by 32 azimuths integrate the products of degree 14 exactly.
    const auto grid = makeSphereGrid (16, 32);
    // Value-initialised to zero so the accumulation below starts from 0; each cell sums weight
    // times the product of two channels over the grid.
    std::array<std::array<double, 64>, 64> gram {};

    for (const auto& point : grid)
    {
        const auto& d = point.direction;
        const auto h = harmonicsOfScene (d.x, d.y, d.z);

        for (size_t i = 0; i < 64; ++i)
            for (size_t j = 0; j < 64; ++j)
                gram[i][j] += point.weight * h[i] * h[j];
    }

    // Orthonormal harmonics give the identity: 1 on the diagonal and 0 elsewhere, to 1e-12.
    for (size_t i = 0; i < 64; ++i)
        for (size_t j = 0; j < 64; ++j)
            EXPECT_NEAR (gram[i][j], i == j ? 1.0 : 0.0, 1e-12) << i << ", " << j;
}

TEST (SphericalHarmonics, writersAndSelector)
{
    const auto d = juce::Vector3D<double> (0.3, -0.5, 0.6).normalised();
    const auto all = harmonicsOfScene (d.x, d.y, d.z);

    for (int order = 0; order <= 7; ++order)
    {
        const auto writer = getSphericalHarmonicsFunction (order);
        ASSERT_NE (writer, nullptr) << order;

        // Prefilled with 42 as a sentinel, because an order-n writer must fill exactly (n+1)^2
        // channels and leave the rest untouched. For example, order 2 writes channels 0..8, and
        // 9..63 must still read 42.
        std::vector<double> out (64, 42.0);
        // Uses the same (-y, x, z) mapping as harmonicsOfScene, so the written channels must equal
        // the degree-7 values to 1e-14.
        writer (-d.y, d.x, d.z, out);
        const auto written = (size_t) getNumAmbisonicChannels (order);

        for (size_t i = 0; i < 64; ++i)
        {
            if (i < written)
                EXPECT_NEAR (out[i], all[i], 1e-14) << order << ": " << i;
            else
                EXPECT_EQ (out[i], 42.0) << order << ": " << i;
        }
    }

    // The selector returns the templated writer for each order from 0 to 7, and null outside that
    // range, both above 7 and below 0.
    EXPECT_EQ (getSphericalHarmonicsFunction (0), &writeSphericalHarmonics<0>);
    EXPECT_EQ (getSphericalHarmonicsFunction (7), &writeSphericalHarmonics<7>);
    EXPECT_EQ (getSphericalHarmonicsFunction (8), nullptr);
    EXPECT_EQ (getSphericalHarmonicsFunction (-1), nullptr);
}
