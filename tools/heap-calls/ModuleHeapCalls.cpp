/*
 * Holds the per-thread armed flag and counter that the platform hooks feed. A scope zeroes the
 * count and arms the flag, and its destructor disarms it. Because both are thread-local, calls
 * made on other threads never reach this thread's count.
 */
#include "heap-calls/ModuleHeapCalls.h"

namespace
{
    thread_local bool counting = false;
    thread_local tessaline::host::HeapCallCount count;
}

namespace tessaline::host::ModuleHeapCalls
{

void noteAllocation (bool throughOperator) noexcept
{
    if (counting)
    {
        ++count.allocations;
        // Operator calls are counted alongside the allocations and releases, so throughOperators
        // never exceeds their sum.
        count.throughOperators += throughOperator ? 1 : 0;
    }
}

void noteRelease (bool throughOperator) noexcept
{
    if (counting)
    {
        ++count.releases;
        count.throughOperators += throughOperator ? 1 : 0;
    }
}

CountingScope::CountingScope() noexcept
{
    count = {};
    counting = true;
}

CountingScope::~CountingScope()
{
    // Disarming is unconditional, so an inner scope ending would also stop an outer one.
    counting = false;
}

HeapCallCount CountingScope::getCount() const noexcept
{
    return count;
}

} // namespace tessaline::host::ModuleHeapCalls
