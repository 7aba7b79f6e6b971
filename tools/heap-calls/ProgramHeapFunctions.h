#pragma once

#include "heap-calls/ModuleHeapCalls.h"

#include <cstddef>

// Linux: what the program's own heap functions and allocation operators call, each with
// its caller's return address, to count the watched module's calls and then serve them.
namespace tessaline::host::ModuleHeapCalls
{
    void noteAllocationBy (const void* caller, bool throughOperator) noexcept;
    void releaseFor (const void* caller, void* block, bool throughOperator) noexcept;
    void* operatorBlockFor (const void* caller, std::size_t size, std::size_t alignment);
}
