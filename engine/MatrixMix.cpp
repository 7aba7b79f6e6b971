#include "engine/MatrixMix.h"

#include <algorithm>
#include <cstring>

namespace tessaline
{

namespace
{
    // Eight lanes: one AVX register where the processor has AVX, two SSE registers elsewhere.
    // Each lane sums its products in the same order on either, so both give the same result.
    constexpr int lanes = 8;
    using Vector = float __attribute__ ((vector_size (lanes * sizeof (float))));

    constexpr int vectorsPerRun = 4;
    constexpr int run = vectorsPerRun * lanes;

    inline Vector load (const float* samples) noexcept
    {
        Vector v;
        std::memcpy (&v, samples, sizeof (v));
        return v;
    }
}

// Runs of samples are mixed for every output before any output is written, so the inputs of
// a run stay in the cache and the product may overwrite its own inputs. The loader picks the
// clone before the thread sanitizer's runtime is up, so a sanitized build has only one.
#ifndef __SANITIZE_THREAD__
__attribute__ ((target_clones ("avx", "default")))
#endif
void mixMatrix (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                const float* gains, std::size_t inputStride, std::size_t outputStride, int numSamples) noexcept
{
    numOutputs = std::min (numOutputs, maxMatrixOutputs);
    const auto gain = [&] (int o, int c) { return gains[(std::size_t) c * inputStride + (std::size_t) o * outputStride]; };

    alignas (sizeof (Vector)) float mixed[maxMatrixOutputs][run];
    int start = 0;

    for (; start + run <= numSamples; start += run)
    {
        for (int o = 0; o < numOutputs; ++o)
        {
            Vector sum[vectorsPerRun] {};

            for (int c = 0; c < numInputs; ++c)
            {
                const auto g = gain (o, c);
                const auto* in = inputs[c] + start;

                for (int v = 0; v < vectorsPerRun; ++v)
                    sum[v] += g * load (in + v * lanes);
            }

            std::memcpy (mixed[o], sum, sizeof (sum));
        }

        for (int o = 0; o < numOutputs; ++o)
            std::copy (mixed[o], mixed[o] + run, outputs[o] + start);
    }

    for (int i = start; i < numSamples; ++i)
    {
        for (int o = 0; o < numOutputs; ++o)
        {
            float sum = 0.0f;

            for (int c = 0; c < numInputs; ++c)
                sum += gain (o, c) * inputs[c][i];

            mixed[o][0] = sum;
        }

        for (int o = 0; o < numOutputs; ++o)
            outputs[o][i] = mixed[o][0];
    }
}

} // namespace tessaline
