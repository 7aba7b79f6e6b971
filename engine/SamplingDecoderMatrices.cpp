/*
 * Builds a sampling decoder matrix once for each configuration id from 8 to 39 and gives out
 * pointers into those matrices. Each matrix has decoderMatrixRows rows, one per harmonic, and one
 * column per speaker. They are stored row by row, so the entry for harmonic i and speaker s sits
 * at i * numSpeakers + s. A function-local static holds all the matrices, and builtAtLoad forces
 * it to be created at load.
 */
#include "engine/DecoderMatrix.h"
#include "engine/SphericalHarmonics.h"
#include "engine/StoredDecoderMatrices.h"

#include <cmath>
#include <map>
#include <vector>

namespace tessaline
{

namespace
{
    constexpr ChannelConfigId firstOwnDecoder = 8, lastOwnDecoder = 39;

    std::map<ChannelConfigId, std::vector<float>> makeSamplingMatrices()
    {
        std::map<ChannelConfigId, std::vector<float>> matrices;

        for (auto id = firstOwnDecoder; id <= lastOwnDecoder; ++id)
        {
            auto& matrix = matrices[id];
            matrix.resize ((size_t) (decoderMatrixRows * getNumChannels (id)));
            buildSamplingMatrix (matrix.data(), id);
        }

        return matrices;
    }

    // Built on first use, which the initialiser below makes happen at load, so that neither
    // a reader nor the speaker tables depend on the order in which initialisers run.
    const std::map<ChannelConfigId, std::vector<float>>& samplingMatrices()
    {
        static const auto matrices = makeSamplingMatrices();
        return matrices;
    }

    [[maybe_unused]] const auto& builtAtLoad = samplingMatrices();
}

void buildSamplingMatrix (float* out, ChannelConfigId id)
{
    const auto& speakers = tableAt (channelConfigTable(), id).speakers;
    const auto numSpeakers = speakers.size();
    // Each coefficient is scaled by sqrt(4π / N) for N speakers; with 8 speakers the scale is
    // about 1.2533.
    const auto scale = std::sqrt (4.0 * juce::MathConstants<double>::pi / (double) numSpeakers);

    for (size_t s = 0; s < numSpeakers; ++s)
    {
        const auto& speaker = tableAt (speakerTable(), speakers[s]);
        const auto& p = speaker.position;
        // An LFE speaker gets an all-zero column. Both branches must have the same type, so this
        // compiles only while decoderMatrixRows equals the 64 values of order 7. The position goes
        // in as (-y, x, z), as the evaluators expect.
        const auto harmonics = speaker.isLfe == 1 ? std::array<double, decoderMatrixRows> {}
                                                  : evaluateSphericalHarmonics<7> (-p.y, p.x, p.z);

        for (size_t i = 0; i < harmonics.size(); ++i)
            out[i * numSpeakers + s] = (float) (scale * harmonics[i]);
    }
}

const float* getSamplingCoefficients (ChannelConfigId id)
{
    const auto& matrices = samplingMatrices();
    const auto found = matrices.find (id);
    // Ids outside 8 to 39 are absent from the map and yield nullptr.
    return found != matrices.end() ? found->second.data() : nullptr;
}

} // namespace tessaline
