#include "AllRoundDecoder.h"

#include "SphereGrid.h"
#include "TellingRows.h"
#include "VirtualSpeakerPanner.h"
#include "engine/DecoderMatrix.h"
#include "engine/SphericalHarmonics.h"

#include <cmath>

namespace tessaline
{

namespace
{
    constexpr ChannelConfigId firstLayout = 8, lastLayout = 39, loudnessReference = 8;

    // Spread of the heat kernel: degree 7 keeps about a fifth of its weight, sharp enough for an
    // even loudness at the seventh order and still tapered where a lower order cuts it.
    constexpr double kernelSpread = 0.028;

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

    DesignedDecoder designUnscaled (ChannelConfigId id)
    {
        auto decoder = projectPanning (id);
        makeSymmetric (decoder);
        return decoder;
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

        // What the symmetry of a layout cancels comes out of the quadrature as rounding noise.
        for (auto& c : decoder.coefficients)
            if (std::abs (c) < 1e-7)
                c = 0.0;

        decoders.push_back (std::move (decoder));
    }

    return decoders;
}

} // namespace tessaline
