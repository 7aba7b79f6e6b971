/*
 * Linux part: the program defines malloc, calloc, realloc, memalign, aligned_alloc, posix_memalign
 * and free itself. Each one forwards to glibc's __libc_ entry points and counts a call only when
 * its return address falls in a load segment of the watched module. watchModuleIn fills a fixed
 * range table by walking the loaded objects with dl_iterate_phdr. The hooks only read that table
 * and the thread-local counters. operatorBlockFor and releaseFor take the caller explicitly and
 * mark the call as coming through an operator.
 */
#include "heap-calls/ProgramHeapFunctions.h"

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <link.h>
#include <new>

extern "C"
{
// The hooks call these directly, because calling malloc or free from inside their own definitions
// would recurse into the hooks.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}

namespace
{
    struct AddressRange
    {
        std::uintptr_t begin, end;
    };

    // Written once, before anything is counted, and only read afterwards: the heap
    // functions below may not allocate or lock.
    constexpr int mostRanges = 16;
    // A fixed array, so recording ranges needs no heap.
    AddressRange watchedRanges[mostRanges] {};
    int numWatchedRanges = 0;

    bool isWatched (const void* address) noexcept
    {
        const auto value = reinterpret_cast<std::uintptr_t> (address);

        for (int i = 0; i < numWatchedRanges; ++i)
            if (value >= watchedRanges[i].begin && value < watchedRanges[i].end)
                return true;

        return false;
    }

    // Zero is excluded. For example, 8 & 7 is 0, so 8 passes, while 12 & 11 is 8, so 12 fails.
    bool isPowerOfTwo (std::size_t value) noexcept   { return value != 0 && (value & (value - 1)) == 0; }

    std::string canonical (const char* path)
    {
        char resolved[PATH_MAX];
        // Symlinks and relative parts are resolved. On failure the result is empty, which liesIn
        // rejects.
        return realpath (path, resolved) != nullptr ? std::string (resolved) : std::string();
    }

    bool liesIn (const std::string& file, const std::string& folder)
    {
        // The '/' check keeps folder /a/b from matching /a/bc/lib.so, and the file must lie
        // strictly inside the folder.
        return ! file.empty() && ! folder.empty() && file.size() > folder.size()
               && file.compare (0, folder.size(), folder) == 0 && file[folder.size()] == '/';
    }

    int collectRangesIn (dl_phdr_info* info, std::size_t, void* folder)
    {
        // The program itself has no name in the list.
        const auto file = canonical (*info->dlpi_name != '\0' ? info->dlpi_name : "/proc/self/exe");

        if (! liesIn (file, *static_cast<const std::string*> (folder)))
            return 0;

        // At most 16 ranges are kept. Segments beyond that are not recorded.
        for (int i = 0; i < info->dlpi_phnum && numWatchedRanges < mostRanges; ++i)
        {
            const auto& segment = info->dlpi_phdr[i];

            if (segment.p_type == PT_LOAD)
            {
                // dlpi_addr is the load offset added to each segment's virtual address. p_memsz
                // also covers the zero-filled part that has no file bytes.
                const auto begin = (std::uintptr_t) (info->dlpi_addr + segment.p_vaddr);
                watchedRanges[numWatchedRanges++] = { begin, begin + (std::uintptr_t) segment.p_memsz };
            }
        }

        // Returning non-zero stops dl_iterate_phdr, so only the first matching object is watched.
        return 1;
    }
}

namespace tessaline::host::ModuleHeapCalls
{

void noteAllocationBy (const void* caller, bool throughOperator) noexcept
{
    if (isWatched (caller))
        noteAllocation (throughOperator);
}

// A release of nothing is no heap call.
void releaseFor (const void* caller, void* block, bool throughOperator) noexcept
{
    if (block != nullptr && isWatched (caller))
        noteRelease (throughOperator);

    // The block is passed to __libc_free even when it is null, which free treats as doing nothing.
    __libc_free (block);
}

void* operatorBlockFor (const void* caller, std::size_t size, std::size_t alignment)
{
    noteAllocationBy (caller, true);
    // A request of zero bytes becomes 1, so the operator still gets a distinct non-null block.
    size = size == 0 ? 1 : size;

    // An alignment of 0 means default alignment and goes to __libc_malloc.
    if (auto* block = alignment == 0 ? __libc_malloc (size) : __libc_memalign (alignment, size))
        return block;

    // A null block becomes std::bad_alloc, as the throwing allocation operators require.
    throw std::bad_alloc();
}

bool watchModuleIn (const std::string& folder)
{
    // The count is reset, so each call replaces the ranges of any earlier one.
    numWatchedRanges = 0;
    auto target = canonical (folder.c_str());
    // If the folder cannot be resolved, target is empty, liesIn rejects every object, and the
    // function returns false.
    dl_iterate_phdr (collectRangesIn, &target);
    return numWatchedRanges > 0;
}

} // namespace tessaline::host::ModuleHeapCalls

// The process's heap functions, exported from the program so that every module binds to
// them (see tools/CMakeLists.txt). Each notes its caller first.
using tessaline::host::ModuleHeapCalls::noteAllocationBy;
using tessaline::host::ModuleHeapCalls::releaseFor;

extern "C"
{

void* malloc (std::size_t size)
{
    // Return address 0 lies in whatever code called malloc, which is what isWatched tests against
    // the module's ranges.
    noteAllocationBy (__builtin_return_address (0), false);
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocationBy (__builtin_return_address (0), false);
    return __libc_calloc (count, size);
}

void* realloc (void* block, std::size_t size)
{
    noteAllocationBy (__builtin_return_address (0), false);
    // realloc is counted as one allocation whatever it does to the block.
    return __libc_realloc (block, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocationBy (__builtin_return_address (0), false);
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocationBy (__builtin_return_address (0), false);
    // aligned_alloc is forwarded to __libc_memalign with the same arguments.
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocationBy (__builtin_return_address (0), false);

    // The alignment must be a power of two and a multiple of sizeof(void*). For example, 4 on a
    // 64-bit build gives EINVAL. The call has already been counted, and *result is left unchanged.
    if (alignment % sizeof (void*) != 0 || ! isPowerOfTwo (alignment))
        return EINVAL;

    auto* block = __libc_memalign (alignment, size);

    if (block == nullptr)
        return ENOMEM;

    *result = block;
    return 0;
}

void free (void* block)
{
    // The caller's address is passed on so that releaseFor can apply the same module test as the
    // allocations.
    releaseFor (__builtin_return_address (0), block, false);
}

} // extern "C"
