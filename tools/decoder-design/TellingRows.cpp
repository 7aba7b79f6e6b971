/*
 * Overwrites chosen rows of designed decoders for ids 8, 11, 21 and 22. A table sets rows either
 * per speaker or to one value for every speaker. Quad then has degrees 3, 5 and 7 zeroed. The cube
 * gets several low rows whose magnitude is fixed and whose sign follows the sign of the harmonic
 * at each corner. After that, each of the cube's degrees 4 to 7 is rescaled so that its largest
 * magnitude equals a given peak.
 */
#include "TellingRows.h"

#include "engine/SphericalHarmonics.h"

#include <algorithm>
#include <cmath>

namespace tessaline
{

namespace
{
    constexpr ChannelConfigId quad = 8, surround51 = 11, octagonal = 21, cube = 22;

    struct FixedRow
    {
        ChannelConfigId id;
        int row;
        std::vector<double> values;  // one per column, or one for every column
    };

    const std::vector<FixedRow>& fixedRows()
    {
        // The table is built once, on the first call.
        static const std::vector<FixedRow> rows {
            { quad, 0, { 0.3782 } },
            { quad, 1, { 0.2007, -0.2007, 0.2007, -0.2007 } },
            { quad, 3, { 0.2007, 0.2007, -0.2007, -0.2007 } },
            { quad, 4, { 0.1190, -0.1190, -0.1190, 0.1190 } },
            { quad, 6, { 0.0546 } },
            { quad, 8, { 0.0 } },
            { quad, 18, { 0.0172, -0.0172, -0.0172, 0.0172 } },
            { quad, 20, { -0.0033 } },
            { quad, 24, { 0.0197 } },
            { surround51, 0, { 0.2468, 0.2468, 0.1806, 0.0, 0.4209, 0.4209 } },
            { octagonal, 0, { 0.2313 } },
            { cube, 0, { 0.1903 } },
            { cube, 6, { 0.0 } },
            { cube, 8, { 0.0 } },
        };

        return rows;
    }

    // The cube's rows whose size is fixed and whose sign is that of the corner's harmonic.
    struct SignedCubeRow
    {
        int row;
        double size;
    };

    constexpr SignedCubeRow signedCubeRows[] = { { 1, 0.1392 }, { 2, 0.1392 }, { 3, 0.1392 }, { 4, 0.0916 },
                                                 { 5, 0.0916 }, { 7, 0.0916 }, { 10, 0.0648 } };

    // Largest magnitude of the cube's degrees 4 to 7.
    constexpr double cubeDegreePeaks[] = { 0.0244, 0.0080, 0.0086, 0.0061 };

    // Quad's odd degrees above the first are silent.
    constexpr int quadSilentDegrees[] = { 3, 5, 7 };

    // In channel order, degree l takes rows l^2 to (l+1)^2 - 1. For example, degree 2 takes rows 4
    // to 8.
    int firstRowOf (int degree) { return degree * degree; }

    double signOfCornerHarmonic (ChannelConfigId id, int speaker, int row)
    {
        const auto speakerId = tableAt (channelConfigTable(), id).speakers[(size_t) speaker];
        const auto& p = tableAt (speakerTable(), speakerId).position;
        // Only order 3 is evaluated, which gives 16 harmonics, so row must be below 16. The signed
        // cube rows reach only row 10.
        const auto harmonics = evaluateSphericalHarmonics<3> (-p.y, p.x, p.z);
        // A zero harmonic counts as positive.
        return harmonics[(size_t) row] < 0.0 ? -1.0 : 1.0;
    }

    // Every entry of the degree is multiplied by the same factor, which keeps signs and ratios.
    // For example, a largest magnitude of 0.05 with a peak of 0.0244 gives a factor of 0.488.
    void scaleDegree (DesignedDecoder& decoder, int degree, double peak)
    {
        double largest = 0.0;

        for (int row = firstRowOf (degree); row < firstRowOf (degree + 1); ++row)
            for (int s = 0; s < decoder.numSpeakers; ++s)
                largest = std::max (largest, std::abs (decoder.at (row, s)));

        for (int row = firstRowOf (degree); row < firstRowOf (degree + 1); ++row)
            for (int s = 0; s < decoder.numSpeakers; ++s)
                decoder.at (row, s) *= peak / largest;
    }
}

bool hasFixedFirstOrder (ChannelConfigId id)
{
    // Returns true for ids 8 and 22 only.
    return id == quad || id == cube;
}

void applyTellingRows (DesignedDecoder& decoder)
{
    // A single value is copied into every column. For example, quad's row 0 becomes 0.3782 for all
    // four speakers.
    for (const auto& fixed : fixedRows())
        if (fixed.id == decoder.id)
            for (int s = 0; s < decoder.numSpeakers; ++s)
                decoder.at (fixed.row, s) = fixed.values.size() == 1 ? fixed.values.front() : fixed.values[(size_t) s];

    // Zeroes rows 9 to 15, 25 to 35 and 49 to 63.
    if (decoder.id == quad)
        for (auto degree : quadSilentDegrees)
            for (int row = firstRowOf (degree); row < firstRowOf (degree + 1); ++row)
                for (int s = 0; s < decoder.numSpeakers; ++s)
                    decoder.at (row, s) = 0.0;

    if (decoder.id == cube)
    {
        // The table has already set rows 0, 6 and 8 of the cube. These rows are 1 to 5, 7 and 10,
        // so neither step overwrites the other.
        for (const auto& fixed : signedCubeRows)
            for (int s = 0; s < decoder.numSpeakers; ++s)
                decoder.at (fixed.row, s) = fixed.size * signOfCornerHarmonic (cube, s, fixed.row);

        // The rescale runs after the fixed rows, and it touches only rows 16 to 63, which are left
        // as designed until now.
        for (int degree = 4; degree <= 7; ++degree)
            scaleDegree (decoder, degree, cubeDegreePeaks[degree - 4]);
    }
}

} // namespace tessaline
