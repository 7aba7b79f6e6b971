#pragma once

#include <cstddef>
#include <utility>

namespace klvtest
{

/** Heap operations that one thread made. */
struct AllocationCount
{
    size_t allocations = 0;
    size_t releases = 0;

    bool operator== (const AllocationCount& other) const
    {
        return allocations == other.allocations && releases == other.releases;
    }
};

/** Counts the heap allocations and releases that the current thread makes while it
    lives, whatever allocation guard the code under test arms on its own: the test
    programs are linked so that the C heap functions pass through this counter.
    Counters do not nest.
*/
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    /** Allocations so far. */
    size_t getCount() const;

    AllocationCount getCounts() const;

private:
    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};

/** The heap operations of one call, e.g. a block of an audio processor. */
template <typename Function>
AllocationCount countAllocations (Function&& function)
{
    const ScopedAllocationCounter counter;
    std::forward<Function> (function)();
    return counter.getCounts();
}

} // namespace klvtest
