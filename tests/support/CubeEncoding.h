#pragma once

#include "core/ChannelConfigs.h"
#include "engine/SphericalHarmonics.h"

#include <array>
#include <vector>

namespace klvtest
{

/** A mono source's corner gains, BFL BFR BRL BRR TFL TFR TRL TRR. */
struct CubeCase
{
    double x, y, z;
    std::array<double, 8> corners;
};

/** Sources from the centre to far outside the cube, where they are drawn onto its faces. */
inline const std::vector<CubeCase> cubeCases {
    { 0, 0, 0, { 0.35355, 0.35355, 0.35355, 0.35355, 0.35355, 0.35355, 0.35355, 0.35355 } },
    { 0, 3, 0, { 0.5, 0.5, 0, 0, 0.5, 0.5, 0, 0 } },
    { 0, -3, 0, { 0, 0, 0.5, 0.5, 0, 0, 0.5, 0.5 } },
    { 3, 0, 0, { 0, 0.5, 0, 0.5, 0, 0.5, 0, 0.5 } },
    { 0, 0, 3, { 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5 } },
    { -3, 3, 0, { 0.70711, 0, 0, 0, 0.70711, 0, 0, 0 } },
    { 3, -3, -3, { 0, 0, 0, 1, 0, 0, 0, 0 } },
};

/** The ambisonic stream of a cube: each corner a plane wave from its direction. */
inline std::vector<double> encodeCube (const std::array<double, 8>& corners, int order)
{
    const auto& cube = tessaline::tableAt (tessaline::channelConfigTable(), 22).speakers;
    std::vector<double> stream ((size_t) juce::square (order + 1)), harmonics (stream.size());

    for (size_t k = 0; k < corners.size(); ++k)
    {
        const auto p = tessaline::tableAt (tessaline::speakerTable(), cube[k]).position;
        std::fill (harmonics.begin(), harmonics.end(), 0.0);
        tessaline::getSphericalHarmonicsFunction (order) (-p.y, p.x, p.z, harmonics);

        for (size_t j = 0; j < stream.size(); ++j)
            stream[j] += corners[k] * harmonics[j];
    }

    return stream;
}

} // namespace klvtest
