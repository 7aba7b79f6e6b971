/*
 * Keeps a per-thread tally of heap calls that grows only while a CountingScope lives on that
 * thread.
 */
#include "klvhost/ModuleHeapCalls.h"

namespace
{
    thread_local bool counting = false;
    thread_local tessaline::host::HeapCallCount count;
}

namespace tessaline::host::ModuleHeapCalls
{

void noteAllocation() noexcept
{
    if (counting)
        ++count.allocations;
}

void noteRelease() noexcept
{
    if (counting)
        ++count.releases;
}

CountingScope::CountingScope() noexcept
{
    // Reset before arming so each scope starts from zero.
    count = {};
    counting = true;
}

CountingScope::~CountingScope()
{
    counting = false;
}

HeapCallCount CountingScope::getCount() const noexcept
{
    return count;
}

} // namespace tessaline::host::ModuleHeapCalls
