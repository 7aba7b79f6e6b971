/*
 * Counts heap calls per thread by standing between the program and the C allocator: each __wrap_
 * function adds to a thread_local tally and then hands the call to its __real_ counterpart
 * unchanged. ScopedAllocationCounter switches the tally on and zeroes it when built, and switches
 * it off when destroyed, so only calls made on that thread during its life are counted. A second
 * counter built while another lives on the same thread resets the tally they share.
 */
#include "support/AllocationCounter.h"

#include <cstddef>

// The test programs link with --wrap for these functions: every call to them from the
// program's own objects (the plug-in's library included) comes here first.
extern "C"
{
void* __real_malloc (std::size_t);
void* __real_calloc (std::size_t, std::size_t);
void* __real_realloc (void*, std::size_t);
int __real_posix_memalign (void**, std::size_t, std::size_t);
void* __real_aligned_alloc (std::size_t, std::size_t);
void __real_free (void*);
}

namespace
{
    struct Counter
    {
        bool active;
        klvtest::AllocationCount count;
    };

    // Each thread has its own tally, so allocations made on other threads never reach a counter.
    thread_local Counter counter {};

    void countAllocation()                 { if (counter.active) ++counter.count.allocations; }
    void countRelease (const void* block)  { if (counter.active && block != nullptr) ++counter.count.releases; }
}

namespace klvtest
{

ScopedAllocationCounter::ScopedAllocationCounter()
{
    counter = { true, {} };
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    counter.active = false;
}

size_t ScopedAllocationCounter::getCount() const
{
    return counter.count.allocations;
}

AllocationCount ScopedAllocationCounter::getCounts() const
{
    return counter.count;
}

} // namespace klvtest

extern "C"
{

void* __wrap_malloc (std::size_t size)
{
    countAllocation();
    return __real_malloc (size);
}

void* __wrap_calloc (std::size_t count, std::size_t size)
{
    countAllocation();
    return __real_calloc (count, size);
}

void* __wrap_realloc (void* block, std::size_t size)
{
    // A realloc of a non-null block counts as one release and one allocation; realloc (nullptr, n)
    // counts only the allocation, as a malloc would.
    countRelease (block);
    countAllocation();
    return __real_realloc (block, size);
}

int __wrap_posix_memalign (void** block, std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __real_posix_memalign (block, alignment, size);
}

void* __wrap_aligned_alloc (std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __real_aligned_alloc (alignment, size);
}

void __wrap_free (void* block)
{
    // free (nullptr) does nothing, so it is not counted as a release.
    countRelease (block);
    __real_free (block);
}

}
