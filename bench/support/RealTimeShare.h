#pragma once

#include <benchmark/benchmark.h>

namespace klvbench
{

/** Reports the share of one core that processing takes in real time, in percent: the
    inverted rate of blockSize / (sampleRate * 100) per iteration is the time per block
    over the block's duration. */
inline void reportRealTimeShare (benchmark::State& state, int blockSize, double sampleRate)
{
    state.counters["core%"] = benchmark::Counter (blockSize / (sampleRate * 100.0),
                                                            benchmark::Counter::kIsIterationInvariantRate
                                                                | benchmark::Counter::kInvert);
}

} // namespace klvbench
