#pragma once

#include <cstddef>

namespace tessaline
{

/** One output of a matrix product: out[i] = sum over c of gains[c * gainStride] * inputs[c][i].
    Every input must start on a SIMD boundary (the channels of an AudioBuffer do); out may
    be anywhere. Allocation-free, for the audio thread. */
void mixMatrixRow (const float* const* inputs, int numInputs, const float* gains, std::size_t gainStride,
                   float* out, int numSamples) noexcept;

} // namespace tessaline
