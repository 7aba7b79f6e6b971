#pragma once

#include <cstddef>

namespace tessaline
{

/** Most outputs that one call of mixMatrix writes. */
constexpr int maxMatrixOutputs = 64;

/** A matrix product over channels of samples: outputs[o][i] = sum over c, in order from 0, of
    gain (o, c) * inputs[c][i], with gain (o, c) = gains[c * inputStride + o * outputStride].
    Outputs may be the same channels as inputs: every input sample is read before its output
    sample is written. No alignment is needed. Allocation-free, for the audio thread. */
void mixMatrix (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                const float* gains, std::size_t inputStride, std::size_t outputStride, int numSamples) noexcept;

} // namespace tessaline
