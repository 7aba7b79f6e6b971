/*
 * Counts heap allocations per thread by replacing operator new and, outside ThreadSanitizer
 * builds, malloc, calloc and realloc. Each replacement calls noteAllocation before passing the
 * request on to the underlying allocator. A ScopedAllocationCount arms counting on its own thread
 * for as long as it lives and reports how far that thread's counter has moved since it was made.
 * Allocations made while no scope is armed are not counted.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace klvtest
{
namespace
{
    // Both values are thread_local, so allocations on other threads never move this thread's
    // count. armedScopes is a depth, so nested scopes keep counting until the outermost one ends.
    thread_local int armedScopes = 0;
    thread_local long allocations = 0;

    void noteAllocation() noexcept
    {
        if (armedScopes > 0)
            ++allocations;
    }
}

ScopedAllocationCount::ScopedAllocationCount() : start (allocations) { ++armedScopes; }
ScopedAllocationCount::~ScopedAllocationCount()                      { --armedScopes; }
// Nested scopes share one counter. A scope made when allocations is 10 reports 2 after two more
// allocations, even if an inner scope also saw them.
long ScopedAllocationCount::getCount() const                         { return allocations - start; }

} // namespace klvtest

// The framework allocates both through operator new and straight through malloc (its
// heap blocks), so both are counted. ThreadSanitizer brings its own malloc: there only
// operator new is counted.
#if ! defined (__SANITIZE_THREAD__)
extern "C"
{
    // These glibc entry points reach the real allocator under names that are not replaced here.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);

    void* malloc (size_t size)                  { klvtest::noteAllocation(); return __libc_malloc (size); }
    void* calloc (size_t count, size_t size)    { klvtest::noteAllocation(); return __libc_calloc (count, size); }
    void* realloc (void* block, size_t size)    { klvtest::noteAllocation(); return __libc_realloc (block, size); }
}
#endif

void* operator new (std::size_t size)
{
    klvtest::noteAllocation();

    // A zero-byte request asks for one byte, and failure throws std::bad_alloc as operator new is
    // required to.
    if (auto* block = std::malloc (size == 0 ? 1 : size))
        return block;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)                         { return operator new (size); }
// Every form of delete goes straight to free and is never counted.
void operator delete (void* block) noexcept                     { std::free (block); }
void operator delete[] (void* block) noexcept                   { std::free (block); }
void operator delete (void* block, std::size_t) noexcept        { std::free (block); }
void operator delete[] (void* block, std::size_t) noexcept      { std::free (block); }
