/*
 * Computes one output channel of a matrix product with JUCE SIMD registers. Full runs of four
 * registers are summed across the inputs, with each gain broadcast to every lane. The samples left
 * over after the last full run are summed in scalar code.
 */
#include "engine/MatrixRow.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>

namespace tessaline
{

void mixMatrixRow (const float* const* inputs, int numInputs, const float* gains, std::size_t gainStride,
                   float* out, int numSamples) noexcept
{
    using Register = juce::dsp::SIMDRegister<float>;
    constexpr int registers = 4;
    constexpr int width = (int) Register::size();
    constexpr int run = registers * width;

    // Short runs of samples are summed in registers: one load per input value.
    int i = 0;

    // With four-float registers a run is 16 samples, so a 100-sample block takes 6 runs (96
    // samples) and 4 scalar samples.
    for (; i + run <= numSamples; i += run)
    {
        std::array<Register, registers> sum {};

        for (int c = 0; c < numInputs; ++c)
        {
            const auto gain = Register::expand (gains[(std::size_t) c * gainStride]);
            const auto* in = inputs[c] + i;

            for (int r = 0; r < registers; ++r)
                sum[(std::size_t) r] += gain * Register::fromRawArray (in + r * width);
        }

        // The sums go through this aligned scratch array first, because out need not be aligned.
        alignas (16) std::array<float, run> result;

        for (int r = 0; r < registers; ++r)
            sum[(std::size_t) r].copyToRawArray (result.data() + r * width);

        std::copy (result.begin(), result.end(), out + i);
    }

    for (; i < numSamples; ++i)
    {
        float sum = 0.0f;

        for (int c = 0; c < numInputs; ++c)
            sum += gains[(std::size_t) c * gainStride] * inputs[c][i];

        out[i] = sum;
    }
}

} // namespace tessaline
