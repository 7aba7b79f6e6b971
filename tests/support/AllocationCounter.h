#pragma once

#include <cstddef>

namespace klvtest
{

/** Counts the heap allocations that the current thread makes while it lives. Only one test
    program links the replaced global operators that feed it. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    size_t getCount() const;

private:
    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};

} // namespace klvtest
