#pragma once

#include "support/ProcessStatus.h"

#include <benchmark/benchmark.h>

namespace klvbench
{

/** Reports what one prepared instance holds, from the process's status before it was made
    and once it plays: "heap", the bytes it keeps in use on the C heap; "rss", the growth of
    resident memory; "threads", the threads it runs. */
inline void reportInstanceMemory (benchmark::State& state, const klvtest::ProcessStatus& before, const klvtest::ProcessStatus& after)
{
    const auto bytes = [] (std::size_t from, std::size_t to)
    {
        return benchmark::Counter (double (to) - double (from), benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
    };

    state.counters["heap"] = bytes (before.heapBytes, after.heapBytes);
    state.counters["rss"] = bytes (before.residentBytes, after.residentBytes);
    state.counters["threads"] = after.threads - before.threads;
}

} // namespace klvbench
