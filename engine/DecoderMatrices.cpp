#include "engine/DecoderMatrix.h"
#include "engine/StoredDecoderMatrices.h"

#include <algorithm>

namespace tessaline
{

namespace
{
    // Constant data, so they exist before any initialiser runs.
    constexpr float monoDecoderMatrix[decoderMatrixRows] = { 1.0f };

    // With ACN 1 positive to the left: left = 0.5 W + 0.5 Y, right = 0.5 W - 0.5 Y.
    constexpr float stereoDecoderMatrix[decoderMatrixRows * 2] = { 0.5f, 0.5f, 0.5f, -0.5f };

    // No more rows than are stored, and none for a negative order, whatever a caller passes.
    size_t rowsOfOrder (int order)
    {
        if (order < 0)
            return 0;

        const auto rows = (size_t) (order + 1) * (size_t) (order + 1);
        return std::min (rows, (size_t) decoderMatrixRows);
    }

    DecoderMatrix viewOf (const float* coefficients, ChannelConfigId id, int order)
    {
        if (coefficients == nullptr)
            return {};

        return { coefficients, (size_t) getNumChannels (id), rowsOfOrder (order) };
    }

    // The binaural renderer takes the eight cube speakers.
    ChannelConfigId decoderOf (ChannelConfigId id)
    {
        return isBinauralConfig (id) ? ChannelConfigIds::cube : id;
    }
}

DecoderMatrix getSamplingMatrix (ChannelConfigId id, int order)
{
    return viewOf (getSamplingCoefficients (decoderOf (id)), decoderOf (id), order);
}

DecoderMatrix getTabulatedMatrix (ChannelConfigId id, int order)
{
    return viewOf (getTabulatedCoefficients (decoderOf (id)), decoderOf (id), order);
}

DecoderMatrix selectDecoderMatrix (ChannelConfigId id, int order, DecoderMatrixSet set)
{
    if (id == ChannelConfigIds::monoOutput)
        return { monoDecoderMatrix, 1, rowsOfOrder (order) };

    if (id == ChannelConfigIds::stereo)
        return { stereoDecoderMatrix, 2, rowsOfOrder (order) };

    return set == DecoderMatrixSet::Sampling ? getSamplingMatrix (id, order) : getTabulatedMatrix (id, order);
}

} // namespace tessaline
