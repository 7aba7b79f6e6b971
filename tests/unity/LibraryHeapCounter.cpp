#include "unity/LibraryHeapCounter.h"

#include <cstddef>

// The C library's own entry points, which the heap functions below hand over to.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
}

namespace
{
    thread_local bool counting = false;
    thread_local std::size_t allocations = 0;

    void countAllocation()   { if (counting) ++allocations; }
}

namespace klvtest
{

LibraryHeapCounter::LibraryHeapCounter()    { allocations = 0; counting = true; }
LibraryHeapCounter::~LibraryHeapCounter()   { counting = false; }

std::size_t LibraryHeapCounter::getCount() const   { return allocations; }

} // namespace klvtest

// Exported from the harness, these are the first definitions in the process: a library
// that it opens binds its heap calls to them. The harness's own calls reach them through
// the allocation counter of the test support.
extern "C"
{

void* malloc (std::size_t size)
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    countAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* block, std::size_t size)
{
    countAllocation();
    return __libc_realloc (block, size);
}

int posix_memalign (void** block, std::size_t alignment, std::size_t size)
{
    countAllocation();
    *block = __libc_memalign (alignment, size);
    return *block != nullptr || size == 0 ? 0 : 12; // ENOMEM
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

}
