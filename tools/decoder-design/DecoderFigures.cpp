#include "DecoderFigures.h"

#include "SphereGrid.h"
#include "engine/SphericalHarmonics.h"

#include <algorithm>
#include <cmath>

namespace tessaline
{

DecoderFigures measureDecoder (const DesignedDecoder& decoder, int order)
{
    const auto& speakerIds = tableAt (channelConfigTable(), decoder.id).speakers;
    const auto numRows = getNumAmbisonicChannels (order);

    DecoderFigures figures;
    double minEnergy = 1e300, maxEnergy = 0.0, energySum = 0.0, errorSum = 0.0, lengthSum = 0.0, weightSum = 0.0;
    double horizonErrorSum = 0.0;
    int horizonPoints = 0;

    for (const auto& point : makeSphereGrid (31, 64))
    {
        const auto& d = point.direction;
        const auto harmonics = evaluateSphericalHarmonics<7> (-d.y, d.x, d.z);
        double energy = 0.0;
        juce::Vector3D<double> energyVector;

        for (int s = 0; s < decoder.numSpeakers; ++s)
        {
            double gain = 0.0;

            for (int row = 0; row < numRows; ++row)
                gain += decoder.at (row, s) * harmonics[(size_t) row];

            energy += gain * gain;
            energyVector += tableAt (speakerTable(), speakerIds[(size_t) s]).position * (gain * gain);
        }

        energyVector /= energy;
        const auto length = energyVector.length();
        const auto error = juce::radiansToDegrees (std::acos (juce::jlimit (-1.0, 1.0, (energyVector * d) / length)));

        minEnergy = std::min (minEnergy, energy);
        maxEnergy = std::max (maxEnergy, energy);
        energySum += point.weight * energy;
        lengthSum += point.weight * length;
        errorSum += point.weight * error;
        weightSum += point.weight;
        figures.maxErrorDegrees = std::max (figures.maxErrorDegrees, error);

        if (std::abs (d.z) < 1e-9)
        {
            horizonErrorSum += error;
            ++horizonPoints;
            figures.horizonMaxErrorDegrees = std::max (figures.horizonMaxErrorDegrees, error);
        }
    }

    figures.meanEnergyDb = 10.0 * std::log10 (energySum / weightSum);
    figures.energySpreadDb = 10.0 * std::log10 (maxEnergy / minEnergy);
    figures.meanEnergyVectorLength = lengthSum / weightSum;
    figures.meanErrorDegrees = errorSum / weightSum;
    figures.horizonMeanErrorDegrees = horizonErrorSum / std::max (1, horizonPoints);
    return figures;
}

} // namespace tessaline
