#pragma once

namespace klvtest
{

/** Counts the heap allocations that the calling thread makes while it lives. */
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    long getCount() const;

private:
    long start;
};

} // namespace klvtest
