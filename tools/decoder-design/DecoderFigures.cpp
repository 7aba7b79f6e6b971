/*
 * Measures a designed decoder in two ways: plane waves from every point of a sphere quadrature
 * grid, and a source carried round the horizon through the cube-corner transcoding path. For each
 * direction the harmonics are decoded to speaker gains. The sum of squared gains is the energy.
 * The speaker positions weighted by squared gain give the energy vector, whose angle to the true
 * direction is the error. Grid weights turn sums into means over the sphere, while plain minima
 * and maxima give the spreads and worst errors.
 */
#include "DecoderFigures.h"

#include "SphereGrid.h"
#include "engine/SourcePanner.h"
#include "engine/SphericalHarmonics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tessaline
{

DecoderFigures measureDecoder (const DesignedDecoder& decoder, int order)
{
    const auto& speakerIds = tableAt (channelConfigTable(), decoder.id).speakers;
    const auto numRows = getNumAmbisonicChannels (order);

    DecoderFigures figures;
    // minEnergy starts very large so that the first point's energy always replaces it.
    double minEnergy = 1e300, maxEnergy = 0.0, energySum = 0.0, errorSum = 0.0, lengthSum = 0.0, weightSum = 0.0;
    double horizonErrorSum = 0.0;
    int horizonPoints = 0;

    // With an odd count of 31 rings, one Gauss-Legendre node sits at height zero, so the middle
    // ring of 64 points forms the horizon tested below.
    for (const auto& point : makeSphereGrid (31, 64))
    {
        const auto& d = point.direction;
        // The vector is passed as (-y, x, z). The same mapping is used for the cube corners below
        // and in TellingRows, so every harmonic here shares one frame. All 64 are evaluated, but
        // only the first numRows are read.
        const auto harmonics = evaluateSphericalHarmonics<7> (-d.y, d.x, d.z);
        double energy = 0.0;
        juce::Vector3D<double> energyVector;

        for (int s = 0; s < decoder.numSpeakers; ++s)
        {
            double gain = 0.0;

            // Reading only the first numRows rows truncates the decoder to the order: order 1
            // reads rows 0 to 3, and order 7 reads all 64.
            for (int row = 0; row < numRows; ++row)
                gain += decoder.at (row, s) * harmonics[(size_t) row];

            energy += gain * gain;
            energyVector += tableAt (speakerTable(), speakerIds[(size_t) s]).position * (gain * gain);
        }

        // After this division the energy vector is the squared-gain-weighted mean of the speaker
        // positions, and its length is what meanEnergyVectorLength averages.
        energyVector /= energy;
        const auto length = energyVector.length();
        // The grid directions are unit vectors, so dividing the dot product by the energy vector's
        // length gives the cosine. The clamp keeps acos defined when rounding pushes that cosine
        // just past ±1.
        const auto error = juce::radiansToDegrees (std::acos (juce::jlimit (-1.0, 1.0, (energyVector * d) / length)));

        minEnergy = std::min (minEnergy, energy);
        maxEnergy = std::max (maxEnergy, energy);
        // The quadrature weights sum to 4 pi, so dividing these sums by weightSum below gives
        // means over the sphere's area.
        energySum += point.weight * energy;
        lengthSum += point.weight * length;
        errorSum += point.weight * error;
        weightSum += point.weight;
        figures.maxErrorDegrees = std::max (figures.maxErrorDegrees, error);

        if (std::abs (d.z) < 1e-9)
        {
            // The horizon points share one ring weight, so an unweighted mean over them is the
            // same as a weighted one.
            horizonErrorSum += error;
            ++horizonPoints;
            figures.horizonMaxErrorDegrees = std::max (figures.horizonMaxErrorDegrees, error);
        }
    }

    figures.meanEnergyDb = 10.0 * std::log10 (energySum / weightSum);
    // For example, a loudest energy of 2 against a quietest of 1 gives a spread of 3.01 dB.
    figures.energySpreadDb = 10.0 * std::log10 (maxEnergy / minEnergy);
    figures.meanEnergyVectorLength = lengthSum / weightSum;
    figures.meanErrorDegrees = errorSum / weightSum;
    // Taking the max with 1 keeps the division defined if no point lands on the horizon.
    figures.horizonMeanErrorDegrees = horizonErrorSum / std::max (1, horizonPoints);
    return figures;
}

double measureTranscodedCircleDb (const DesignedDecoder& decoder, int order)
{
    constexpr int steps = 64;
    const auto numRows = getNumAmbisonicChannels (order);
    // Layout 22 is the cube. Its corner harmonics are computed once here because they do not
    // change from step to step.
    const auto corners = getSpeakerPositions (22);

    std::array<std::array<double, 64>, SourcePanner::numCorners> cornerHarmonics;

    for (size_t k = 0; k < corners.size(); ++k)
        cornerHarmonics[k] = evaluateSphericalHarmonics<7> (-corners[k].y, corners[k].x, corners[k].z);

    const AttenuationSlot slot;
    SourcePanner panner (slot);
    std::vector<double> energies;

    for (int step = 0; step < steps; ++step)
    {
        const auto azimuth = juce::MathConstants<double>::twoPi * step / steps;
        // The source runs on a circle of radius 3 at height zero, with x = 3 sin and y = 3 cos of
        // the azimuth, so step 0 sits at (0, 3, 0).
        panner.setPosition ((float) (3.0 * std::sin (azimuth)), (float) (3.0 * std::cos (azimuth)), 0.0f);

        // The stream starts at zero and is encoded as the sum of each corner's harmonics times
        // that corner's panning gain.
        std::vector<double> stream ((size_t) numRows);

        for (int k = 0; k < SourcePanner::numCorners; ++k)
            for (int row = 0; row < numRows; ++row)
                stream[(size_t) row] += panner.getCornerGain (k) * cornerHarmonics[(size_t) k][(size_t) row];

        double energy = 0.0;

        for (int s = 0; s < decoder.numSpeakers; ++s)
        {
            double gain = 0.0;

            for (int row = 0; row < numRows; ++row)
                gain += decoder.at (row, s) * stream[(size_t) row];

            energy += gain * gain;
        }

        energies.push_back (energy);
    }

    const auto mean = std::accumulate (energies.begin(), energies.end(), 0.0) / steps;
    const auto [quietest, loudest] = std::minmax_element (energies.begin(), energies.end());
    // The worse of the two deviations is returned. For example, a loudest energy of 1.2 times the
    // mean and a quietest of 0.9 times the mean give max(1.2, 1.11) = 1.2, which is 0.79 dB.
    return 10.0 * std::log10 (std::max (*loudest / mean, mean / *quietest));
}

} // namespace tessaline
