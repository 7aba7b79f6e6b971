/*
 * Checks the decoder matrices, which are stored row-major: numRows ambisonic rows of numSpeakers
 * coefficients each, read through entry(). The sampling tests compare chosen rows of several
 * configurations with known values. They also compare the cube's first-order rows with signs from
 * the spherical harmonics evaluated at the cube's speaker positions. The selection test runs
 * selectDecoderMatrix over configurations, orders and both sets. It checks the sizes, that empty
 * results have null coefficients, and that two configurations share one table.
 */
#include "engine/DecoderMatrix.h"

#include "engine/SphericalHarmonics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaline;

namespace
{
    float entry (const DecoderMatrix& m, int row, int speaker)
    {
        // Row r starts at r * numSpeakers: in a four-speaker matrix, row 1 speaker 2 is
        // coefficient 6.
        return m.coefficients[(size_t) row * m.numSpeakers + (size_t) speaker];
    }

    void expectRow (const DecoderMatrix& m, int row, std::vector<double> expected, double tolerance, const char* name)
    {
        // The expected row must list a value for every speaker.
        ASSERT_EQ (m.numSpeakers, expected.size()) << name;

        for (size_t s = 0; s < expected.size(); ++s)
            EXPECT_NEAR (entry (m, row, (int) s), expected[s], tolerance) << name << " row " << row << " speaker " << s;
    }

    // Read while the program's initialisers run, in whatever order the linker placed them.
    const DecoderMatrix readAtLoad = getSamplingMatrix (8, 1);

    // Signs of the cube corners' first-order harmonics in the ambisonic frame (1, Y, Z, X).
    double cornerSign (int corner, int row)
    {
        const auto p = getSpeakerPositions (22)[(size_t) corner];
        // The position is passed as (-y, x, z). Only the sign of the chosen row's harmonic is
        // returned, and zero counts as positive.
        const auto h = evaluateSphericalHarmonics<7> (-p.y, p.x, p.z);
        return h[(size_t) row] < 0 ? -1.0 : 1.0;
    }
}

TEST (SamplingDecoderMatrices, quadRows)
{
    const auto quad = getSamplingMatrix (8, 1);
    // A matrix read during static initialisation must equal one read inside the test, so the table
    // is filled before any initialiser can read it.
    EXPECT_EQ (readAtLoad.coefficients, quad.coefficients);
    EXPECT_EQ (readAtLoad.coefficients[0], 0.5f);

    EXPECT_EQ (quad.numSpeakers, 4u);
    EXPECT_EQ (quad.numRows, 4u);

    const std::vector<std::vector<double>> rows {
        { 0.5, 0.5, 0.5, 0.5 },          { 0.61237, -0.61237, 0.61237, -0.61237 }, { 0, 0, 0, 0 },
        { 0.61237, 0.61237, -0.61237, -0.61237 }, { 0.96825, -0.96825, -0.96825, 0.96825 }, { 0, 0, 0, 0 },
        { -0.55902, -0.55902, -0.55902, -0.55902 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 },
    };

    // The stored rows beyond those in use are there for higher orders.
    for (size_t row = 0; row < rows.size(); ++row)
        expectRow (quad, (int) row, rows[row], 1e-4, "Quad");
}

TEST (SamplingDecoderMatrices, cubeAndSurroundRows)
{
    const auto cube = getSamplingMatrix (22, 1);

    // Every first-order cube entry has magnitude 0.35355, which is 1/sqrt(8), with the sign of
    // that corner's harmonic.
    for (int row = 0; row < 4; ++row)
        for (int corner = 0; corner < 8; ++corner)
            EXPECT_NEAR (entry (cube, row, corner), 0.35355 * cornerSign (corner, row), 1e-4) << row << ", " << corner;

    expectRow (cube, 0, { 0.35355, 0.35355, 0.35355, 0.35355, 0.35355, 0.35355, 0.35355, 0.35355 }, 1e-5, "cube");
    EXPECT_NEAR (entry (cube, 1, 0), 0.35355, 1e-4);   // BFL: left
    EXPECT_NEAR (entry (cube, 2, 0), -0.35355, 1e-4);  // below
    EXPECT_NEAR (entry (cube, 3, 0), 0.35355, 1e-4);   // front

    const auto surround = getSamplingMatrix (11, 7);
    // At order 7 there are 64 rows, (7 + 1) squared.
    EXPECT_EQ (surround.numRows, 64u);
    expectRow (surround, 0, { 0.40824829, 0.40824829, 0.40824829, 0, 0.40824829, 0.40824829 }, 1e-6, "5.1ch");
    expectRow (surround, 1, { 0.35355, -0.35355, 0, 0, 0.66446, -0.66446 }, 1e-4, "5.1ch");
    expectRow (surround, 3, { 0.61237, 0.61237, 0.70711, 0, -0.24184, -0.24184 }, 1e-4, "5.1ch");

    // Column 3 must be zero in all decoderMatrixRows stored rows, not only in the rows in use.
    for (int row = 0; row < decoderMatrixRows; ++row)
        EXPECT_EQ (entry (surround, row, 3), 0.0f) << "LFE row " << row;
}

TEST (DecoderMatrices, selectionByConfigurationSetAndOrder)
{
    const struct
    {
        ChannelConfigId id;
        int order;
        DecoderMatrixSet set;
        size_t numSpeakers, numRows;
    } cases[] = {
        { 1, 7, DecoderMatrixSet::Sampling, 1, 64 },   { 1, 7, DecoderMatrixSet::Tabulated, 1, 64 },
        { 3, 1, DecoderMatrixSet::Sampling, 2, 4 },    { 3, 1, DecoderMatrixSet::Tabulated, 2, 4 },
        { 4, 2, DecoderMatrixSet::Sampling, 8, 9 },    { 4, 2, DecoderMatrixSet::Tabulated, 8, 9 },
        { 30, 7, DecoderMatrixSet::Sampling, 11, 64 }, { 30, 7, DecoderMatrixSet::Tabulated, 11, 64 },
        { 39, 0, DecoderMatrixSet::Tabulated, 24, 1 },
        { 43, 3, DecoderMatrixSet::Sampling, 0, 0 },   { 5, 1, DecoderMatrixSet::Tabulated, 0, 0 },
        { -1, 1, DecoderMatrixSet::Sampling, 0, 0 },   { 2, 1, DecoderMatrixSet::Sampling, 0, 0 },
        { 49, 7, DecoderMatrixSet::Tabulated, 0, 0 },
        // Orders outside 0 to 7 never reach beyond the stored rows.
        { 8, 9, DecoderMatrixSet::Sampling, 4, 64 },   { 1, 8, DecoderMatrixSet::Tabulated, 1, 64 },
        { 22, -1, DecoderMatrixSet::Tabulated, 8, 0 }, { 3, -4, DecoderMatrixSet::Sampling, 2, 0 },
    };

    // Orders above 7 give the full 64 rows and negative orders give 0 rows, while the speaker
    // count of the configuration is kept.
    for (const auto& c : cases)
    {
        const auto m = selectDecoderMatrix (c.id, c.order, c.set);
        EXPECT_EQ (m.numSpeakers, c.numSpeakers) << c.id << " order " << c.order;
        EXPECT_EQ (m.numRows, c.numRows) << c.id << " order " << c.order;
        // A result with no speakers must have null coefficients, and any result with speakers must
        // have a table.
        EXPECT_EQ (m.coefficients == nullptr, c.numSpeakers == 0) << c.id;
    }

    const auto mono = selectDecoderMatrix (1, 7, DecoderMatrixSet::Tabulated);
    const auto stereo = selectDecoderMatrix (3, 1, DecoderMatrixSet::Sampling);

    for (int row = 0; row < decoderMatrixRows; ++row)
    {
        // Mono has 1 in row 0 only. Stereo has 0.5 in row 0 for both speakers, and +0.5 and -0.5
        // in row 1.
        EXPECT_EQ (entry (mono, row, 0), row == 0 ? 1.0f : 0.0f) << row;
        EXPECT_EQ (entry (stereo, row, 0), row < 2 ? 0.5f : 0.0f) << row;
        EXPECT_EQ (entry (stereo, row, 1), row == 0 ? 0.5f : row == 1 ? -0.5f : 0.0f) << row;
    }

    // Binaural output is decoded to the cube.
    for (const auto set : { DecoderMatrixSet::Sampling, DecoderMatrixSet::Tabulated })
        EXPECT_EQ (selectDecoderMatrix (4, 2, set).coefficients, selectDecoderMatrix (22, 2, set).coefficients);

    // "5.1.5ch": the eleventh column is the "Top" speaker's own.
    const auto topOfSampling = getSamplingMatrix (30, 7);
    // The expected value is sqrt(4π/11) for 11 speakers times the stated constant, and the
    // tabulated set must at least give that entry a positive sign.
    EXPECT_NEAR (entry (topOfSampling, 2, 10), std::sqrt (4 * juce::MathConstants<double>::pi / 11) * 0.4886025119029199, 1e-5);
    EXPECT_GT (entry (getTabulatedMatrix (30, 7), 2, 10), 0.0f);
}
