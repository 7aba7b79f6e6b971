/*
 * Counts the watched module's heap calls on Linux by replacing malloc, free, their aligned kin and
 * the global new and delete operators for the whole process. Each replacement takes its return
 * address, notes a call only when that address falls within a loaded segment of the watched
 * library, and hands the work to glibc's internal __libc_ functions. watchModuleIn fills the
 * segment table from the dynamic linker's module list before counting starts; after that the table
 * is only read.
 */
#include "klvhost/ModuleHeapCalls.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <link.h>
#include <new>

extern "C"
{
// glibc's own entry points, called directly so the replacements below do not reach themselves.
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
    // Half-open [begin, end) address spans of the watched module's loaded segments.
    AddressRange watchedRanges[mostRanges] {};
    int numWatchedRanges = 0;

    bool isWatched (const void* address) noexcept
    {
        const auto value = reinterpret_cast<std::uintptr_t> (address);

        // A linear scan over at most 16 ranges on every heap call.
        for (int i = 0; i < numWatchedRanges; ++i)
            if (value >= watchedRanges[i].begin && value < watchedRanges[i].end)
                return true;

        return false;
    }

    void noteAllocationBy (const void* caller) noexcept
    {
        if (isWatched (caller))
            tessaline::host::ModuleHeapCalls::noteAllocation();
    }

    // A release of nothing is no heap call.
    void releaseFor (const void* caller, void* block) noexcept
    {
        // A null block passes uncounted but still reaches __libc_free, which ignores null as free
        // does.
        if (block != nullptr && isWatched (caller))
            tessaline::host::ModuleHeapCalls::noteRelease();

        __libc_free (block);
    }

    // Backs the new operators; an alignment of 0 means the default alignment.
    void* heapBlockFor (const void* caller, std::size_t size, std::size_t alignment)
    {
        noteAllocationBy (caller);
        // A zero-byte new must still return a distinct pointer, so it asks for one byte.
        size = size == 0 ? 1 : size;

        if (auto* block = alignment == 0 ? __libc_malloc (size) : __libc_memalign (alignment, size))
            return block;

        // The new operators must throw on failure, where malloc returns null.
        throw std::bad_alloc();
    }

    // Example: 16 gives 16 & 15 = 0, true; 24 gives 24 & 23 = 16, false; 0 is excluded explicitly.
    bool isPowerOfTwo (std::size_t value) noexcept   { return value != 0 && (value & (value - 1)) == 0; }

    // Callback for dl_iterate_phdr: returning 0 moves on to the next module, returning 1 stops
    // once the module inside the folder is recorded.
    int collectRangesIn (dl_phdr_info* info, std::size_t, void* folder)
    {
        const juce::String name (info->dlpi_name);

        // The main program is listed with an empty name, so it is skipped.
        if (name.isEmpty() || ! juce::File (name).isAChildOf (*static_cast<const juce::File*> (folder)))
            return 0;

        // Only PT_LOAD segments occupy memory; recording stops once the table holds 16 ranges.
        for (int i = 0; i < info->dlpi_phnum && numWatchedRanges < mostRanges; ++i)
        {
            const auto& segment = info->dlpi_phdr[i];

            if (segment.p_type == PT_LOAD)
            {
                // dlpi_addr is the load bias: bias 0x7f0000000000 with p_vaddr 0x1000 and p_memsz
                // 0x2000 gives the range [0x7f0000001000, 0x7f0000003000).
                const auto begin = (std::uintptr_t) (info->dlpi_addr + segment.p_vaddr);
                watchedRanges[numWatchedRanges++] = { begin, begin + (std::uintptr_t) segment.p_memsz };
            }
        }

        return 1;
    }
}

namespace tessaline::host::ModuleHeapCalls
{

bool watchModuleIn (const juce::File& folder)
{
    // Emptying the table first means a second call watches only the new folder's module.
    numWatchedRanges = 0;
    // A copy, so the callback receives a non-const pointer without a const_cast.
    auto target = folder;
    dl_iterate_phdr (collectRangesIn, &target);
    return numWatchedRanges > 0;
}

} // namespace tessaline::host::ModuleHeapCalls

// The process's heap functions and allocation operators, exported from klvhost so that
// every module binds to them (see tools/CMakeLists.txt). Each notes its caller first.
extern "C"
{

void* malloc (std::size_t size)
{
    // __builtin_return_address(0) points just past the call instruction, inside the module that
    // called malloc.
    noteAllocationBy (__builtin_return_address (0));
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocationBy (__builtin_return_address (0));
    return __libc_calloc (count, size);
}

void* realloc (void* block, std::size_t size)
{
    // Counted as an allocation whether it grows, shrinks or moves the block.
    noteAllocationBy (__builtin_return_address (0));
    return __libc_realloc (block, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocationBy (__builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocationBy (__builtin_return_address (0));
    // aligned_alloc takes its arguments in the same order as memalign.
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocationBy (__builtin_return_address (0));

    // POSIX asks for a power of two that is a multiple of the pointer size: on a 64-bit build 16
    // passes and 4 gives EINVAL.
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
    releaseFor (__builtin_return_address (0), block);
}

} // extern "C"

// Each operator passes its own return address: that is the caller to attribute.
void* operator new   (std::size_t size)                          { return heapBlockFor (__builtin_return_address (0), size, 0); }
void* operator new[] (std::size_t size)                          { return heapBlockFor (__builtin_return_address (0), size, 0); }
void* operator new   (std::size_t size, std::align_val_t a)      { return heapBlockFor (__builtin_return_address (0), size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a)      { return heapBlockFor (__builtin_return_address (0), size, (std::size_t) a); }

void operator delete   (void* block) noexcept                                      { releaseFor (__builtin_return_address (0), block); }
void operator delete[] (void* block) noexcept                                      { releaseFor (__builtin_return_address (0), block); }
// The sized and aligned forms drop their extra arguments, since __libc_free finds the block's size
// on its own.
void operator delete   (void* block, std::size_t) noexcept                         { releaseFor (__builtin_return_address (0), block); }
void operator delete[] (void* block, std::size_t) noexcept                         { releaseFor (__builtin_return_address (0), block); }
void operator delete   (void* block, std::align_val_t) noexcept                    { releaseFor (__builtin_return_address (0), block); }
void operator delete[] (void* block, std::align_val_t) noexcept                    { releaseFor (__builtin_return_address (0), block); }
void operator delete   (void* block, std::size_t, std::align_val_t) noexcept       { releaseFor (__builtin_return_address (0), block); }
void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept       { releaseFor (__builtin_return_address (0), block); }
