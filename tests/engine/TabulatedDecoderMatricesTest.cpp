/*
 * Checks the committed decoder matrices for layouts 8 to 39, first against the design code that
 * produces them. It then checks the properties every layout must keep: silent LFE columns, sign
 * rules between mirrored speakers, and energy falling with degree. It also checks spot values of
 * telling rows, and even rendering of the sphere when a decoder is truncated to orders 1, 3 and 7.
 * Each matrix is read through the entry helper as 64 harmonic rows by one column per speaker.
 */
#include "engine/DecoderMatrix.h"

#include "AllRoundDecoder.h"
#include "DecoderFigures.h"
#include "engine/SphericalHarmonics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessaline;

namespace
{
    // Layout ids run from 8 to 39 inclusive, 32 layouts; quad and cube are named because their
    // symmetry zeroes some rows.
    constexpr ChannelConfigId firstLayout = 8, lastLayout = 39, quad = 8, cube = 22;

    // Coefficients are stored row by row, with numSpeakers entries per row. For example, in quad
    // (4 speakers), row 3 at speaker 2 sits at 3 * 4 + 2 = 14.
    float entry (const DecoderMatrix& m, int row, int speaker)
    {
        return m.coefficients[(size_t) row * m.numSpeakers + (size_t) speaker];
    }

    // Degree l owns rows l*l through (l+1)^2 - 1, so truncating sqrt(row) finds the degree. For
    // example, row 15 gives 3.87, which is degree 3, while row 16 gives exactly 4.
    std::array<double, 8> largestOfEachDegree (const DecoderMatrix& m)
    {
        std::array<double, 8> largest {};

        for (int row = 0; row < decoderMatrixRows; ++row)
            for (int s = 0; s < (int) m.numSpeakers; ++s)
            {
                auto& l = largest[(size_t) std::sqrt ((double) row)];
                l = std::max (l, (double) std::abs (entry (m, row, s)));
            }

        return largest;
    }

    bool isLfe (ChannelConfigId id, int speaker)
    {
        // Maps the layout's slot to a speaker id, whose speaker-table entry carries the LFE flag.
        return tableAt (speakerTable(), tableAt (channelConfigTable(), id).speakers[(size_t) speaker]).isLfe != 0;
    }
}

TEST (TabulatedDecoderMatrices, committedTableMatchesTheDesign)
{
    const auto designed = designTabulatedDecoders();
    // One designed decoder per layout, which the later indexing by id - firstLayout also relies
    // on.
    ASSERT_EQ (designed.size(), size_t (lastLayout - firstLayout + 1));

    for (const auto& decoder : designed)
    {
        const auto stored = getTabulatedMatrix (decoder.id, 7);
        ASSERT_EQ ((int) stored.numSpeakers, decoder.numSpeakers) << decoder.id;

        for (int row = 0; row < decoderMatrixRows; ++row)
            for (int s = 0; s < decoder.numSpeakers; ++s)
                ASSERT_NEAR (entry (stored, row, s), decoder.at (row, s), 1e-6 + 1e-6 * std::abs (decoder.at (row, s)))
                    << getConfigName (decoder.id) << " row " << row << " speaker " << s
                    << ": regenerate with the target regenerate_tabulated_decoders";
    }
}

TEST (TabulatedDecoderMatrices, everyLayoutKeepsTheShapeOfTheSet)
{
    for (auto id = firstLayout; id <= lastLayout; ++id)
    {
        const auto m = getTabulatedMatrix (id, 7);
        const auto name = getConfigName (id);
        ASSERT_EQ ((int) m.numSpeakers, getNumChannels (id)) << name;
        ASSERT_EQ (m.numRows, 64u) << name;

        const auto mirrors = findMirrorSpeakers (id);

        for (int s = 0; s < (int) m.numSpeakers; ++s)
        {
            // LFE columns must be zero in every row, and they skip the mirror and omnidirectional
            // checks.
            if (isLfe (id, s))
            {
                for (int row = 0; row < decoderMatrixRows; ++row)
                    EXPECT_EQ (entry (m, row, s), 0.0f) << name << " LFE row " << row;

                continue;
            }

            // Every other speaker needs a positive row-0 share and a mirror partner, since a
            // negative mirror index would make the lookup below read out of range.
            EXPECT_GT (entry (m, 0, s), 0.01f) << name << " speaker " << s;
            ASSERT_GE (mirrors[(size_t) s], 0) << name << " speaker " << s;

            for (int l = 0; l <= 7; ++l)
                for (int mIndex = -l; mIndex <= l; ++mIndex)
                {
                    const auto row = l * (l + 1) + mIndex;
                    // Rows with m < 0 must change sign between a speaker and its mirror, and all
                    // other rows must match, to 1e-4.
                    const auto mirrored = entry (m, row, mirrors[(size_t) s]) * (mIndex < 0 ? -1.0f : 1.0f);
                    EXPECT_NEAR (entry (m, row, s), mirrored, 1e-4) << name << " row " << row << " speaker " << s;
                }
        }

        // Each degree is weaker than those two below it, the upper half than the lower half,
        // and degree 7 is used wherever the layout's symmetry leaves it anything.
        const auto largest = largestOfEachDegree (m);

        for (size_t l = 2; l <= 7; ++l)
            EXPECT_LE (largest[l], largest[l - 2]) << name << " degree " << l;

        EXPECT_LT (std::max ({ largest[4], largest[5], largest[6], largest[7] }),
                   std::max ({ largest[0], largest[1], largest[2], largest[3] })) << name;

        // Quad is exempt because its odd degrees are zero, as the tellingRows test checks.
        if (id != quad)
        {
            EXPECT_GT (largest[7], 1e-4) << name;
        }
    }
}

TEST (TabulatedDecoderMatrices, tellingRows)
{
    // Each entry holds the expected coefficients of one row, one value per speaker, and is checked
    // to 5e-5.
    const struct
    {
        ChannelConfigId id;
        int row;
        std::vector<double> values;
    } rows[] = {
        { 8, 0, { 0.3782, 0.3782, 0.3782, 0.3782 } },     { 8, 1, { 0.2007, -0.2007, 0.2007, -0.2007 } },
        { 8, 3, { 0.2007, 0.2007, -0.2007, -0.2007 } },   { 8, 4, { 0.1190, -0.1190, -0.1190, 0.1190 } },
        { 8, 6, { 0.0546, 0.0546, 0.0546, 0.0546 } },     { 8, 8, { 0, 0, 0, 0 } },
        { 8, 18, { 0.0172, -0.0172, -0.0172, 0.0172 } },  { 8, 20, { -0.0033, -0.0033, -0.0033, -0.0033 } },
        { 8, 24, { 0.0197, 0.0197, 0.0197, 0.0197 } },
        { 11, 0, { 0.2468, 0.2468, 0.1806, 0, 0.4209, 0.4209 } },
        { 21, 0, std::vector<double> (8, 0.2313) },        { 22, 0, std::vector<double> (8, 0.1903) },
        { 22, 6, std::vector<double> (8, 0.0) },           { 22, 8, std::vector<double> (8, 0.0) },
    };

    for (const auto& r : rows)
    {
        const auto m = getTabulatedMatrix (r.id, 7);

        for (size_t s = 0; s < r.values.size(); ++s)
            EXPECT_NEAR (entry (m, r.row, (int) s), r.values[s], 5e-5) << getConfigName (r.id) << " row " << r.row << " speaker " << s;
    }

    const auto quadMatrix = getTabulatedMatrix (quad, 7);

    // Every row of quad's degrees 3, 5 and 7 must be zero: rows 9..15, 25..35 and 49..63.
    for (const auto degree : { 3, 5, 7 })
        for (int row = degree * degree; row < (degree + 1) * (degree + 1); ++row)
            for (int s = 0; s < 4; ++s)
                EXPECT_NEAR (entry (quadMatrix, row, s), 0.0, 5e-5) << "Quad row " << row;

    // The cube's signed rows follow the sign of each corner's harmonic.
    const auto cubeMatrix = getTabulatedMatrix (cube, 7);
    const auto corners = getSpeakerPositions (cube);
    const struct { int row; double size; } signedRows[] = {
        { 1, 0.1392 }, { 2, 0.1392 }, { 3, 0.1392 }, { 4, 0.0916 }, { 5, 0.0916 }, { 7, 0.0916 }, { 10, 0.0648 },
    };

    for (int corner = 0; corner < 8; ++corner)
    {
        const auto& p = corners[(size_t) corner];
        // The corner's harmonics use the same (-y, x, z) mapping as the rest of the engine tests,
        // so their signs predict each row's sign at that corner.
        const auto harmonics = evaluateSphericalHarmonics<3> (-p.y, p.x, p.z);

        for (const auto& r : signedRows)
            EXPECT_NEAR (entry (cubeMatrix, r.row, corner), std::copysign (r.size, harmonics[(size_t) r.row]), 5e-5)
                << "cube row " << r.row << " corner " << corner;
    }

    const auto largest = largestOfEachDegree (cubeMatrix);
    // Expected largest magnitude of degrees 4 to 7, indexed from degree 4.
    const double peaks[] = { 0.0244, 0.0080, 0.0086, 0.0061 };

    for (size_t l = 4; l <= 7; ++l)
        EXPECT_NEAR (largest[l], peaks[l - 4], 5e-5) << "cube degree " << l;
}

TEST (TabulatedDecoderMatrices, rendersTheSphereEvenlyAtEveryTruncation)
{
    for (const auto& decoder : designTabulatedDecoders())
    {
        const auto name = getConfigName (decoder.id);

        for (const auto order : { 1, 3, 7 })
        {
            // Rates the decoder truncated to each order, and the limits loosen at low orders. For
            // example, energy spread must stay under 4.5 dB at order 7 but only under 7 dB at
            // orders 1 and 3.
            const auto figures = measureDecoder (decoder, order);
            EXPECT_LT (figures.energySpreadDb, order == 7 ? 4.5 : 7.0) << name << " order " << order;
            EXPECT_NEAR (figures.meanEnergyDb, -12.5, 2.0) << name << " order " << order;
            EXPECT_LT (figures.horizonMeanErrorDegrees, order == 1 ? 15.0 : 12.0) << name << " order " << order;
            EXPECT_GT (figures.meanEnergyVectorLength, order == 1 ? 0.45 : 0.55) << name << " order " << order;
        }
    }
}

TEST (TabulatedDecoderMatrices, aTranscodedSourceKeepsItsEnergyRoundTheCircleOnLayoutsWithHeight)
{
    // Where speakers crowd the front or the top, the first order is balanced so that every
    // direction gets the same energy, and a source going round keeps within 1.5 dB at any order.
    const ChannelConfigId layouts[] = { 25 /* 7.0.4ch */, 26 /* 7.1.4ch */, 36 /* Auro 7.1.4ch */, 39 /* 22.2ch */ };
    const auto designed = designTabulatedDecoders();

    for (const auto id : layouts)
    {
        // Relies on the designed list being in id order from firstLayout, so id 26 sits at index
        // 18; the ASSERT_EQ confirms this.
        const auto& decoder = designed[(size_t) (id - firstLayout)];
        ASSERT_EQ (decoder.id, id);
        // At first order the energy spread must stay under 0.1 dB.
        EXPECT_LT (measureDecoder (decoder, 1).energySpreadDb, 0.1) << getConfigName (id);

        for (int order = 1; order <= 7; ++order)
            EXPECT_LT (measureTranscodedCircleDb (decoder, order), 1.5) << getConfigName (id) << " order " << order;
    }
}
