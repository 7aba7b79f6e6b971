#pragma once

#include <utility>

namespace klvtest
{

/** Heap operations that one thread made during a call. */
struct AllocationCount
{
    int allocations = 0;
    int releases = 0;

    bool operator== (const AllocationCount& other) const
    {
        return allocations == other.allocations && releases == other.releases;
    }
};

/** Starts and ends counting on the calling thread; counts do not nest. */
void startCountingAllocations() noexcept;
AllocationCount stopCountingAllocations() noexcept;

/** Counts every heap allocation and release that the system's code makes on this
    thread during the call, whatever allocation guard the call arms on its own: the
    test programs are linked so that the C heap functions pass through this counter.
*/
template <typename Function>
AllocationCount countAllocations (Function&& function)
{
    startCountingAllocations();
    std::forward<Function> (function)();
    return stopCountingAllocations();
}

} // namespace klvtest
