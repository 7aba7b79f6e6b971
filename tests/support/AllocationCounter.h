#pragma once

namespace klvtest
{

/** Counts the heap allocations that the calling thread makes while this object lives.
    Only programs that link AllocationCounter.cpp count: it replaces the C allocator's
    entry points, through which operator new allocates too. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    int getCount() const;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};

} // namespace klvtest
