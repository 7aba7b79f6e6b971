#include "AllRoundDecoder.h"

#include "DecoderFigures.h"
#include "SphereGrid.h"
#include "TellingRows.h"
#include "VirtualSpeakerPanner.h"
#include "engine/DecoderMatrix.h"
#include "engine/SphericalHarmonics.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tessaline
{

namespace
{
    constexpr ChannelConfigId firstLayout = 8, lastLayout = 39, loudnessReference = 8;

    // Spread of the heat kernel: degree 7 keeps about a fifth of its weight, sharp enough for an
    // even loudness at the seventh order and still tapered where a lower order cuts it.
    constexpr double kernelSpread = 0.028;

    // How far a transcoded source's energy may stray from its mean round the circle.
    constexpr double targetSwingDb = 1.5;

    // Quad's row 0 as the product fixes it sets the loudness that every layout gets.
    constexpr double referenceOmniGain = 0.3782;

    int degreeOf (int row)
    {
        return (int) std::sqrt ((double) row);
    }

    std::array<double, decoderMatrixRows> harmonicsAt (const Direction& d)
    {
        return evaluateSphericalHarmonics<7> (-d.y, d.x, d.z);
    }

    const std::vector<SpherePoint>& designGrid()
    {
        static const auto grid = makeSphereGrid (41, 82);
        return grid;
    }

    DesignedDecoder projectPanning (ChannelConfigId id)
    {
        const auto& speakerIds = tableAt (channelConfigTable(), id).speakers;
        std::vector<Direction> directions;
        std::vector<int> columns;

        for (size_t s = 0; s < speakerIds.size(); ++s)
        {
            const auto& speaker = tableAt (speakerTable(), speakerIds[s]);

            if (speaker.isLfe == 0)
            {
                directions.push_back (speaker.position.normalised());
                columns.push_back ((int) s);
            }
        }

        const VirtualSpeakerPanner panner (directions);
        DesignedDecoder decoder { id, (int) speakerIds.size(), std::vector<double> (speakerIds.size() * decoderMatrixRows) };

        for (const auto& point : designGrid())
        {
            const auto gains = panner.getGains (point.direction);
            const auto harmonics = harmonicsAt (point.direction);

            for (int row = 0; row < decoderMatrixRows; ++row)
                for (size_t k = 0; k < columns.size(); ++k)
                    decoder.at (row, columns[k]) += point.weight * gains[k] * harmonics[(size_t) row]
                                                    * getDegreeWeight (degreeOf (row));
        }

        return decoder;
    }

    // Mirror images get equal entries in the rows of m >= 0 and opposite ones in those of m < 0.
    void makeSymmetric (DesignedDecoder& decoder)
    {
        const auto mirrors = findMirrorSpeakers (decoder.id);
        const auto original = decoder;

        for (int row = 0; row < decoderMatrixRows; ++row)
        {
            const auto degree = degreeOf (row);
            const auto sign = row < degree * (degree + 1) ? -1.0 : 1.0;

            for (int s = 0; s < decoder.numSpeakers; ++s)
                if (mirrors[(size_t) s] >= 0)
                    decoder.at (row, s) = 0.5 * (original.at (row, s) + sign * original.at (row, mirrors[(size_t) s]));
        }
    }

    double meanEnergy (const DesignedDecoder& decoder)
    {
        double sum = 0.0;

        for (const auto& point : designGrid())
        {
            const auto harmonics = harmonicsAt (point.direction);

            for (int s = 0; s < decoder.numSpeakers; ++s)
            {
                double gain = 0.0;

                for (int row = 0; row < decoderMatrixRows; ++row)
                    gain += decoder.at (row, s) * harmonics[(size_t) row];

                sum += point.weight * gain * gain;
            }
        }

        return sum / (4.0 * juce::MathConstants<double>::pi);
    }

    void scale (DesignedDecoder& decoder, double factor)
    {
        for (auto& c : decoder.coefficients)
            c *= factor;
    }

    double rowProduct (const DesignedDecoder& decoder, int a, int b)
    {
        double sum = 0.0;

        for (int s = 0; s < decoder.numSpeakers; ++s)
            sum += decoder.at (a, s) * decoder.at (b, s);

        return sum;
    }

    void subtractRow (DesignedDecoder& decoder, int target, int other, double factor)
    {
        for (int s = 0; s < decoder.numSpeakers; ++s)
            decoder.at (target, s) -= factor * decoder.at (other, s);
    }

    void scaleRow (DesignedDecoder& decoder, int row, double factor)
    {
        for (int s = 0; s < decoder.numSpeakers; ++s)
            decoder.at (row, s) *= factor;
    }

    // Truncated to the first order, a decoder renders every direction with the same energy when
    // its rows 1 to 3 are orthogonal to row 0 and to each other, and of equal size. Where a
    // layout crowds its speakers (the front and top of 22.2) the projection is far from that,
    // and a source is louder where the speakers are few; this makes it so, leaving row 0 as it
    // is. Mirror symmetry already keeps row 1 (left) apart from the rest.
    void balanceFirstOrder (DesignedDecoder& decoder, double velocityGain)
    {
        constexpr int w = 0, y = 1, z = 2, x = 3;
        const auto ww = rowProduct (decoder, w, w);

        for (const auto row : { z, x })
            subtractRow (decoder, row, w, rowProduct (decoder, row, w) / ww);

        const auto size = std::sqrt (rowProduct (decoder, y, y)) * velocityGain;
        scaleRow (decoder, y, velocityGain);

        const auto zz = rowProduct (decoder, z, z), xx = rowProduct (decoder, x, x), zx = rowProduct (decoder, z, x);

        if (zz < 1e-9 * xx)   // a ring: nothing to balance in height
        {
            scaleRow (decoder, x, size / std::sqrt (xx));
            scaleRow (decoder, z, 0.0);
            return;
        }

        // The inverse square root of the 2 x 2 Gram matrix of rows z and x.
        const auto root = std::sqrt (zz * xx - zx * zx);
        const auto t = std::sqrt (zz + xx + 2.0 * root);
        const auto a = (xx + root) / (t * root), b = -zx / (t * root), d = (zz + root) / (t * root);
        const auto original = decoder;

        for (int s = 0; s < decoder.numSpeakers; ++s)
        {
            decoder.at (z, s) = size * (a * original.at (z, s) + b * original.at (x, s));
            decoder.at (x, s) = size * (b * original.at (z, s) + d * original.at (x, s));
        }
    }

    DesignedDecoder designUnscaled (ChannelConfigId id)
    {
        auto decoder = projectPanning (id);
        makeSymmetric (decoder);
        return decoder;
    }

    // How far a transcoded source's energy swings round the circle at each order, 1 to 7.
    std::vector<double> circleSwings (const DesignedDecoder& decoder)
    {
        std::vector<double> swings;

        for (int order = 1; order <= 7; ++order)
            swings.push_back (measureTranscodedCircleDb (decoder, order));

        return swings;
    }

    // Reshaping must not undo what the design is for: sources on the horizon stay near their
    // directions (a mean error within 15 degrees at the first order, 12 above) and the sphere
    // keeps an even loudness (a spread within 7 dB, 4.5 dB at the seventh order).
    bool keepsRenderingTheSphere (const DesignedDecoder& decoder)
    {
        for (const auto order : { 1, 3, 7 })
        {
            const auto figures = measureDecoder (decoder, order);

            if (figures.horizonMeanErrorDegrees >= (order == 1 ? 15.0 : 12.0)
                || figures.energySpreadDb >= (order == 7 ? 4.5 : 7.0))
                return false;
        }

        return true;
    }

    // One way to reshape the low degrees of a designed decoder: the gain of the degree-2 rows,
    // and either a balanced first order with velocity rows of that gain, or the first-order
    // rows as designed, scaled by it.
    struct LowDegreeShape
    {
        double degreeTwoGain;
        bool balanced;
        double velocityGain;

        void applyTo (DesignedDecoder& decoder) const
        {
            for (int row = 4; row < 9; ++row)
                scaleRow (decoder, row, degreeTwoGain);

            if (balanced)
                balanceFirstOrder (decoder, velocityGain);
            else
                for (int row = 1; row < 4; ++row)
                    scaleRow (decoder, row, velocityGain);
        }
    };

    std::vector<LowDegreeShape> lowDegreeShapes()
    {
        std::vector<LowDegreeShape> shapes;

        for (const auto degreeTwoGain : { 1.0, 1.15, 1.3 })
        {
            for (const auto velocityGain : { 1.0, 1.15, 1.3 })
                shapes.push_back ({ degreeTwoGain, true, velocityGain });

            for (const auto velocityGain : { 1.0, 1.3, 1.6 })
                shapes.push_back ({ degreeTwoGain, false, velocityGain });
        }

        return shapes;
    }

    // The low degrees that keep a transcoded source's energy steadiest, taken only where no
    // order gets worse beyond the swing we aim for: those rows serve every truncation, and for
    // a ring with a wide gap (5.1) what steadies the first order can unsettle the higher ones.
    DesignedDecoder shapeForTranscoding (const DesignedDecoder& designed)
    {
        const auto original = circleSwings (designed);
        auto best = designed;
        auto bestDb = *std::max_element (original.begin(), original.end());

        for (const auto& shape : lowDegreeShapes())
        {
            auto candidate = designed;
            shape.applyTo (candidate);
            const auto swings = circleSwings (candidate);
            const auto worst = *std::max_element (swings.begin(), swings.end());
            bool noOrderWorse = true;

            for (size_t i = 0; i < swings.size(); ++i)
                noOrderWorse = noOrderWorse && swings[i] <= std::max (original[i], targetSwingDb);

            if (noOrderWorse && worst < bestDb && keepsRenderingTheSphere (candidate))
                std::tie (best, bestDb) = std::make_tuple (candidate, worst);
        }

        return best;
    }

    double referenceEnergy()
    {
        const auto quad = designUnscaled (loudnessReference);
        const auto factor = referenceOmniGain / quad.at (0, 0);
        return factor * factor * meanEnergy (quad);
    }
}

double getDegreeWeight (int degree)
{
    return std::exp (-kernelSpread * degree * (degree + 1));
}

std::vector<int> findMirrorSpeakers (ChannelConfigId id)
{
    const auto& speakerIds = tableAt (channelConfigTable(), id).speakers;
    std::vector<int> mirrors (speakerIds.size(), -1);

    for (size_t s = 0; s < speakerIds.size(); ++s)
    {
        const auto& speaker = tableAt (speakerTable(), speakerIds[s]);

        if (speaker.isLfe != 0)
            continue;

        const auto p = speaker.position;

        for (size_t other = 0; other < speakerIds.size(); ++other)
        {
            const auto q = tableAt (speakerTable(), speakerIds[other]).position;

            if (std::abs (p.x + q.x) < 1e-3 && std::abs (p.y - q.y) < 1e-3 && std::abs (p.z - q.z) < 1e-3)
                mirrors[s] = (int) other;
        }
    }

    return mirrors;
}

DesignedDecoder designAllRoundDecoder (ChannelConfigId id)
{
    static const auto targetEnergy = referenceEnergy();

    auto decoder = designUnscaled (id);
    scale (decoder, std::sqrt (targetEnergy / meanEnergy (decoder)));
    return decoder;
}

std::vector<DesignedDecoder> designTabulatedDecoders()
{
    std::vector<DesignedDecoder> decoders;

    for (auto id = firstLayout; id <= lastLayout; ++id)
    {
        auto decoder = designAllRoundDecoder (id);
        applyTellingRows (decoder);

        if (! hasFixedFirstOrder (id))
            decoder = shapeForTranscoding (decoder);

        // What the symmetry of a layout cancels comes out of the quadrature as rounding noise.
        for (auto& c : decoder.coefficients)
            if (std::abs (c) < 1e-7)
                c = 0.0;

        decoders.push_back (std::move (decoder));
    }

    return decoders;
}

} // namespace tessaline
