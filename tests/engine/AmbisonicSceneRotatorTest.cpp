/*
 * Checks AmbisonicSceneRotator by the geometry of its output rather than against fixed matrices.
 * RotatorFixture builds a fake state provider and a rotator for configuration 42 + order, sets a
 * discrete layout with the same width on both buses and prepares for 64-sample blocks. setAngles
 * writes yaw, pitch and roll into the provider, and processBlock reads them from there. Several
 * tests recover a direction from the first-order output as x = -Y, y = X, z = Z, each divided by
 * √(3/(4π)). They then compare the whole output with the harmonics of that direction, or the
 * direction itself with RotationMatrixManager's matrix.
 */
#include "engine/AmbisonicSceneRotator.h"

#include "support/FakeStateProvider.h"
#include "core/ParameterIds.h"
#include "core/RotationMatrixManager.h"
#include "engine/SphericalHarmonics.h"
#include "support/BusLayouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace tessaline;

namespace
{
    constexpr double pi = 3.141592653589793;

    // Order 1 gives 43, order 3 gives 45 and order 7 gives 49.
    int ambisonicConfigOfOrder (int order)  { return 42 + order; }

    struct RotatorFixture
    {
        RotatorFixture (int inputOrder, int outputOrder)
            : provider (ambisonicConfigOfOrder (inputOrder), ambisonicConfigOfOrder (outputOrder)),
              rotator (&provider, ambisonicConfigOfOrder (inputOrder), ambisonicConfigOfOrder (outputOrder))
        {
            // Both buses get the output configuration's channel count, so the fixture is only used
            // with equal input and output orders.
            const auto channels = getNumChannels (ambisonicConfigOfOrder (outputOrder));
            EXPECT_TRUE (rotator.setBusesLayout (klvtest::discreteLayout (channels, channels)));
            rotator.prepareToPlay (48000.0, 64);
        }

        void setAngles (float yaw, float pitch, float roll)
        {
            provider.set (ParameterIds::Panner3D_YAW(), yaw);
            provider.set (ParameterIds::Panner3D_PITCH(), pitch);
            provider.set (ParameterIds::Panner3D_ROLL(), roll);
        }

        klvtest::FakeStateProvider provider;
        AmbisonicSceneRotator rotator;
        juce::MidiBuffer midi;
    };

    /** Harmonics of a scene direction, evaluated as the engine's convention asks. */
    std::vector<double> harmonicsOf (const juce::Vector3D<double>& d, int order)
    {
        std::vector<double> values ((size_t) getNumAmbisonicChannels (order));
        // The harmonic function takes the scene direction as (-y, x, z); the first-order readback
        // in the tests inverts this mapping.
        getSphericalHarmonicsFunction (order) (-d.y, d.x, d.z, values);
        return values;
    }
}

TEST (AmbisonicSceneRotator, zeroAnglesPassEveryOrderUnchanged)
{
    RotatorFixture fixture (7, 7);
    juce::AudioBuffer<float> buffer (64, 32);

    // Each channel and sample gets a distinct value, so any mixing or reordering of channels would
    // change the output.
    for (int ch = 0; ch < 64; ++ch)
        for (int i = 0; i < 32; ++i)
            buffer.setSample (ch, i, (float) (ch + 1) * 0.01f + (float) i * 0.001f);

    const auto original = buffer;
    fixture.rotator.processBlock (buffer, fixture.midi);

    for (int ch = 0; ch < 64; ++ch)
        for (int i = 0; i < 32; ++i)
            EXPECT_NEAR (buffer.getSample (ch, i), original.getSample (ch, i), 1e-6) << ch;
}

TEST (AmbisonicSceneRotator, firstOrderSignConventions)
{
    // (Y, Z, X) before and after: yaw turns to the right, pitch lifts the front, roll lifts the left.
    const auto half = (float) pi / 2;
    // Each case gives the angles in radians and the first-order (Y, Z, X) components before and
    // after. W is set to 0.5 and must come out unchanged.
    const struct { float yaw, pitch, roll; float in[3]; float out[3]; } cases[] = {
        { half, 0, 0, { 0, 0, 1 }, { -1, 0, 0 } },
        { 0, half, 0, { 0, 0, 1 }, { 0, 1, 0 } },
        { 0, 0, half, { 1, 0, 0 }, { 0, 1, 0 } },
        { half, half, 0, { 0, 1, 0 }, { 1, 0, 0 } },   // up tips back, then turns to the left, as the group does
    };

    for (const auto& c : cases)
    {
        RotatorFixture fixture (1, 1);
        fixture.setAngles (c.yaw, c.pitch, c.roll);

        juce::AudioBuffer<float> buffer (4, 4);
        for (int i = 0; i < 4; ++i)
        {
            buffer.setSample (0, i, 0.5f);
            for (int k = 0; k < 3; ++k)
                buffer.setSample (k + 1, i, c.in[k]);
        }

        fixture.rotator.processBlock (buffer, fixture.midi);

        EXPECT_FLOAT_EQ (buffer.getSample (0, 3), 0.5f);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR (buffer.getSample (k + 1, 3), c.out[k], 1e-4) << c.yaw << " " << c.pitch << " " << c.roll << " component " << k;
    }
}

TEST (AmbisonicSceneRotator, rotatedHarmonicsAreTheHarmonicsOfTheRotatedDirection)
{
    // Fixed seeds make the random angles and directions the same on every run.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> angle (-3.1f, 3.1f);
    std::normal_distribution<double> normal;

    for (int order = 1; order <= AmbisonicSceneRotator::maxOrder; ++order)
    {
        RotatorFixture fixture (order, order);
        const auto channels = getNumAmbisonicChannels (order);

        for (int trial = 0; trial < 4; ++trial)
        {
            fixture.setAngles (angle (random), angle (random), angle (random));

            // Normal components divided by the vector's length give a direction spread evenly over
            // the sphere.
            juce::Vector3D<double> d (normal (random), normal (random), normal (random));
            d = d / d.length();
            const auto before = harmonicsOf (d, order);

            juce::AudioBuffer<float> buffer (channels, 1);
            for (int ch = 0; ch < channels; ++ch)
                buffer.setSample (ch, 0, (float) before[(size_t) ch]);

            fixture.rotator.processBlock (buffer, fixture.midi);

            // The first-order output is the rotated direction itself, in (Y, Z, X) = (-x, z, y).
            const auto norm = std::sqrt (3.0 / (4.0 * pi));
            const juce::Vector3D<double> rotated (-buffer.getSample (1, 0) / norm, buffer.getSample (3, 0) / norm, buffer.getSample (2, 0) / norm);
            // A rotation keeps length, so the recovered direction must have unit length before it
            // is compared.
            ASSERT_NEAR (rotated.length(), 1.0, 1e-4);
            // Every order is compared with the harmonics of the direction recovered from first
            // order. Higher orders must therefore turn by the same rotation as first order.
            const auto expected = harmonicsOf (rotated / rotated.length(), order);

            for (int ch = 0; ch < channels; ++ch)
                EXPECT_NEAR (buffer.getSample (ch, 0), expected[(size_t) ch], 2e-4) << "order " << order << " channel " << ch;
        }
    }
}

TEST (AmbisonicSceneRotator, turnsTheSceneAsTheGroupTurnsItsSources)
{
    // One rotation for both kinds of input, whatever the angles: a plane wave comes out from
    // where the group's rotation puts a source from the same direction.
    RotatorFixture fixture (1, 1);
    RotationMatrixManager group (fixture.provider);
    std::mt19937 random (11);
    std::uniform_real_distribution<float> angle (-3.1f, 3.1f);
    std::normal_distribution<double> normal;

    for (int trial = 0; trial < 16; ++trial)
    {
        const auto yaw = angle (random), pitch = angle (random), roll = angle (random);
        fixture.setAngles (yaw, pitch, roll);
        // The group's 3 × 3 matrix is computed from the same angles, and the plane wave must come
        // out at that matrix times d.
        group.computeMatrix (yaw, pitch, roll);

        juce::Vector3D<double> d (normal (random), normal (random), normal (random));
        d = d / d.length();
        const auto harmonics = harmonicsOf (d, 1);

        juce::AudioBuffer<float> buffer (4, 1);
        for (int ch = 0; ch < 4; ++ch)
            buffer.setSample (ch, 0, (float) harmonics[(size_t) ch]);

        fixture.rotator.processBlock (buffer, fixture.midi);

        const auto norm = std::sqrt (3.0 / (4.0 * pi));
        const juce::Vector3D<double> turned (-buffer.getSample (1, 0) / norm, buffer.getSample (3, 0) / norm, buffer.getSample (2, 0) / norm);
        const auto& m = group.getMatrix();
        // Each component is one row of m times d, in scene x, y, z.
        const juce::Vector3D<double> expected (m (0, 0) * d.x + m (0, 1) * d.y + m (0, 2) * d.z,
                                               m (1, 0) * d.x + m (1, 1) * d.y + m (1, 2) * d.z,
                                               m (2, 0) * d.x + m (2, 1) * d.y + m (2, 2) * d.z);

        // SCOPED_TRACE attaches the angles to any failure reported below.
        SCOPED_TRACE ("yaw " + juce::String (yaw) + ", pitch " + juce::String (pitch) + ", roll " + juce::String (roll));
        EXPECT_NEAR (turned.x, expected.x, 1e-3);
        EXPECT_NEAR (turned.y, expected.y, 1e-3);
        EXPECT_NEAR (turned.z, expected.z, 1e-3);
    }
}

TEST (AmbisonicSceneRotator, rotationKeepsTheEnergyOfEveryOrder)
{
    RotatorFixture fixture (7, 7);
    fixture.setAngles (0.7f, -1.2f, 2.5f);

    juce::AudioBuffer<float> buffer (64, 16);
    juce::Random random (3);
    for (int ch = 0; ch < 64; ++ch)
        for (int i = 0; i < 16; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);

    const auto original = buffer;
    fixture.rotator.processBlock (buffer, fixture.midi);

    for (int order = 0; order <= 7; ++order)
    {
        double before = 0, after = 0;
        // Degree n occupies ACN channels n² to (n + 1)² - 1, for example channels 4 to 8 for
        // degree 2. A rotation mixes only within a degree, so each degree's sum of squares must
        // stay the same.
        for (int ch = order * order; ch < (order + 1) * (order + 1); ++ch)
            for (int i = 0; i < 16; ++i)
            {
                before += juce::square ((double) original.getSample (ch, i));
                after += juce::square ((double) buffer.getSample (ch, i));
            }

        EXPECT_NEAR (after / before, 1.0, 1e-3) << order;
    }
}

TEST (AmbisonicSceneRotator, higherOrderInputIsCutToTheOutputOrder)
{
    // The input is 16 channels of order 3 (configuration 45) and the output 4 channels of order 1
    // (configuration 43).
    klvtest::FakeStateProvider provider (45, 43);
    AmbisonicSceneRotator rotator (&provider, 45, 43);
    const auto layout = klvtest::discreteLayout (16, 4);
    ASSERT_TRUE (rotator.setBusesLayout (layout));
    rotator.prepareToPlay (48000.0, 8);

    provider.set (ParameterIds::Panner3D_YAW(), 1.0f);
    juce::AudioBuffer<float> buffer (16, 8);
    for (int ch = 0; ch < 16; ++ch)
        buffer.clear (ch, 0, 8), buffer.setSample (ch, 0, 1.0f);

    juce::MidiBuffer midi;
    rotator.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getSample (0, 0), 1.0f);
    // With Y = X = 1 and yaw of 1 rad, this is about 0.5403 - 0.8415 = -0.3012.
    EXPECT_NEAR (buffer.getSample (1, 0), std::cos (1.0) - std::sin (1.0), 1e-4);   // Y' = cos Y - sin X
    // Channels 4 to 15 lie above the output order and must be cleared.
    for (int ch = 4; ch < 16; ++ch)
        EXPECT_EQ (buffer.getMagnitude (ch, 0, 8), 0.0f) << ch;
}

TEST (AmbisonicSceneRotator, blocksLongerThanPreparedAreRotatedWhole)
{
    RotatorFixture fixture (1, 1);   // prepared for 64 samples
    fixture.setAngles ((float) pi / 2, 0, 0);

    juce::AudioBuffer<float> buffer (4, 200);
    buffer.clear();
    // X is 1 on all 200 samples, and a quarter turn of yaw moves it to Y = -1, as in the first
    // sign case.
    for (int i = 0; i < 200; ++i)
        buffer.setSample (3, i, 1.0f);

    fixture.rotator.processBlock (buffer, fixture.midi);

    // Samples 0 and 63 lie inside the prepared 64, while samples 64 to 199 lie beyond it; all of
    // them must be rotated.
    for (int i : { 0, 63, 64, 150, 199 })
    {
        EXPECT_NEAR (buffer.getSample (1, i), -1.0f, 1e-4) << i;
        EXPECT_NEAR (buffer.getSample (3, i), 0.0f, 1e-4) << i;
    }
}

TEST (AmbisonicSceneRotator, layoutsNeedFirstOrderOnBothSides)
{
    klvtest::FakeStateProvider provider (43, 43);
    AmbisonicSceneRotator rotator (&provider, 43, 43);

    // 4, 16 and 64 inputs are accepted, including 16 inputs into 4 outputs. 3 inputs or 2 outputs
    // are refused.
    const struct { int inputs, outputs; bool accepted; } cases[] = {
        { 4, 4, true }, { 64, 64, true }, { 16, 4, true }, { 3, 4, false }, { 4, 2, false },
    };

    for (const auto& c : cases)
    {
        const auto layout = klvtest::discreteLayout (c.inputs, c.outputs);
        EXPECT_EQ (rotator.checkBusesLayoutSupported (layout), c.accepted) << c.inputs << " " << c.outputs;
    }
}
