#pragma once

#include "core/ChannelConfigs.h"

#include <cstddef>

namespace tessaline
{

/** Input channels of every stored decoder: the 64 ACN channels of the seventh order. */
constexpr int decoderMatrixRows = 64;

/** A view of one stored decoder: entry (row i, speaker s) at coefficients[i * numSpeakers + s],
    rows in ACN order, columns in the speaker order of the output configuration. Only the
    first numRows rows are in use. */
struct DecoderMatrix
{
    const float* coefficients = nullptr;
    size_t numSpeakers = 0;
    size_t numRows = 0;
};

enum class DecoderMatrixSet : int
{
    Sampling = 0,
    Tabulated = 1
};

/** Fills 64 x N coefficients of the sampling decoder of a speaker configuration of N speakers:
    sqrt (4 pi / N) times the harmonics of each speaker's direction, zero for LFE speakers. */
void buildSamplingMatrix (float* out, ChannelConfigId id);

/** The decoder of an output configuration in a set, with (order + 1)^2 rows in use; binaural
    output uses that of the cube, and ids without a decoder of their own give the empty matrix. */
DecoderMatrix getSamplingMatrix (ChannelConfigId id, int order);
DecoderMatrix getTabulatedMatrix (ChannelConfigId id, int order);

/** As above, with mono and stereo output served by their own matrices in either set. */
DecoderMatrix selectDecoderMatrix (ChannelConfigId id, int order, DecoderMatrixSet set);

} // namespace tessaline
