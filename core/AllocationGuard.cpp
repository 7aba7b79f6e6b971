#include "core/AllocationGuard.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

namespace tessaline
{

namespace
{
    thread_local AllocationHookRecord hookRecord {};

    // The flag is down while the callback runs, so that what the callback allocates
    // itself is not reported; it is up again afterwards, also when the callback throws.
    void reportToHook()
    {
        auto& record = hookRecord;

        if (! record.active)
            return;

        struct Rearm
        {
            ~Rearm() { record.active = true; }
            AllocationHookRecord& record;
        } rearm { record };

        record.active = false;

        if (record.callback != nullptr)
            record.callback();
    }

    bool isOverAligned (std::size_t alignment) noexcept  { return alignment > alignof (std::max_align_t); }

    // An over-aligned block is carved out of a larger one from malloc, whose address is
    // kept just before it: standard C has no aligned allocation that free releases on
    // every platform.
    void* heapAllocate (std::size_t size, std::size_t alignment) noexcept
    {
        // A zero-byte request must still give a unique block.
        size = std::max (size, std::size_t { 1 });

        if (! isOverAligned (alignment))
            return std::malloc (size);

        if (size > std::numeric_limits<std::size_t>::max() - alignment)
            return nullptr;

        auto* const whole = std::malloc (size + alignment);

        if (whole == nullptr)
            return nullptr;

        const auto address = (reinterpret_cast<std::uintptr_t> (whole) + alignment) & ~(std::uintptr_t) (alignment - 1);
        auto* const block = reinterpret_cast<void**> (address);
        block[-1] = whole;
        return block;
    }

    void heapRelease (void* block, std::size_t alignment) noexcept
    {
        std::free (block != nullptr && isOverAligned (alignment) ? static_cast<void**> (block)[-1] : block);
    }

    void* allocate (std::size_t size, std::size_t alignment = alignof (std::max_align_t))
    {
        reportToHook();

        if (auto* block = heapAllocate (size, alignment))
            return block;

        throw std::bad_alloc();
    }

    void* allocateOrNull (std::size_t size, std::size_t alignment = alignof (std::max_align_t)) noexcept
    {
        try
        {
            return allocate (size, alignment);
        }
        catch (...)
        {
            return nullptr;
        }
    }

    void release (void* block, std::size_t alignment = alignof (std::max_align_t)) noexcept
    {
        // A release must go through even when the callback objects to it.
        try
        {
            reportToHook();
        }
        catch (...)
        {
        }

        heapRelease (block, alignment);
    }

    std::size_t toSize (std::align_val_t alignment) noexcept  { return static_cast<std::size_t> (alignment); }
}

AllocationHookRecord& getAllocationHookRecord() noexcept
{
    return hookRecord;
}

AllocationHookScope::AllocationHookScope (AllocationCallback callback) noexcept
    : previous (hookRecord)
{
    hookRecord = { true, callback };
}

AllocationHookScope::~AllocationHookScope()
{
    hookRecord = previous;
}

} // namespace tessaline

#if defined (__ELF__)
// Inside a shared library the replacements must bind locally: the library's own calls
// have to reach them rather than the first definition in the process, and a host that
// loads the library must keep its own allocator. The mangled names are those of LP64.
static_assert (sizeof (std::size_t) == sizeof (unsigned long), "mangled names below assume LP64");
asm (".hidden _Znwm\n"
     ".hidden _Znam\n"
     ".hidden _ZnwmRKSt9nothrow_t\n"
     ".hidden _ZnamRKSt9nothrow_t\n"
     ".hidden _ZnwmSt11align_val_t\n"
     ".hidden _ZnamSt11align_val_t\n"
     ".hidden _ZnwmSt11align_val_tRKSt9nothrow_t\n"
     ".hidden _ZnamSt11align_val_tRKSt9nothrow_t\n"
     ".hidden _ZdlPv\n"
     ".hidden _ZdaPv\n"
     ".hidden _ZdlPvm\n"
     ".hidden _ZdaPvm\n"
     ".hidden _ZdlPvRKSt9nothrow_t\n"
     ".hidden _ZdaPvRKSt9nothrow_t\n"
     ".hidden _ZdlPvSt11align_val_t\n"
     ".hidden _ZdaPvSt11align_val_t\n"
     ".hidden _ZdlPvmSt11align_val_t\n"
     ".hidden _ZdaPvmSt11align_val_t\n"
     ".hidden _ZdlPvSt11align_val_tRKSt9nothrow_t\n"
     ".hidden _ZdaPvSt11align_val_tRKSt9nothrow_t\n");
#endif

// Kept even where link-time optimisation sees no caller: calls to the allocation
// functions only become explicit after it has run.
#define KLV_ALLOCATOR [[gnu::used]]

using tessaline::allocate;
using tessaline::allocateOrNull;
using tessaline::release;
using tessaline::toSize;
using std::align_val_t;
using std::nothrow_t;
using std::size_t;

KLV_ALLOCATOR void* operator new   (size_t size)                                    { return allocate (size); }
KLV_ALLOCATOR void* operator new[] (size_t size)                                    { return allocate (size); }
KLV_ALLOCATOR void* operator new   (size_t size, const nothrow_t&) noexcept         { return allocateOrNull (size); }
KLV_ALLOCATOR void* operator new[] (size_t size, const nothrow_t&) noexcept         { return allocateOrNull (size); }
KLV_ALLOCATOR void* operator new   (size_t size, align_val_t a)                     { return allocate (size, toSize (a)); }
KLV_ALLOCATOR void* operator new[] (size_t size, align_val_t a)                     { return allocate (size, toSize (a)); }
KLV_ALLOCATOR void* operator new   (size_t size, align_val_t a, const nothrow_t&) noexcept { return allocateOrNull (size, toSize (a)); }
KLV_ALLOCATOR void* operator new[] (size_t size, align_val_t a, const nothrow_t&) noexcept { return allocateOrNull (size, toSize (a)); }

KLV_ALLOCATOR void operator delete   (void* block) noexcept                                  { release (block); }
KLV_ALLOCATOR void operator delete[] (void* block) noexcept                                  { release (block); }
KLV_ALLOCATOR void operator delete   (void* block, size_t) noexcept                          { release (block); }
KLV_ALLOCATOR void operator delete[] (void* block, size_t) noexcept                          { release (block); }
KLV_ALLOCATOR void operator delete   (void* block, const nothrow_t&) noexcept                { release (block); }
KLV_ALLOCATOR void operator delete[] (void* block, const nothrow_t&) noexcept                { release (block); }
KLV_ALLOCATOR void operator delete   (void* block, align_val_t a) noexcept                   { release (block, toSize (a)); }
KLV_ALLOCATOR void operator delete[] (void* block, align_val_t a) noexcept                   { release (block, toSize (a)); }
KLV_ALLOCATOR void operator delete   (void* block, size_t, align_val_t a) noexcept           { release (block, toSize (a)); }
KLV_ALLOCATOR void operator delete[] (void* block, size_t, align_val_t a) noexcept           { release (block, toSize (a)); }
KLV_ALLOCATOR void operator delete   (void* block, align_val_t a, const nothrow_t&) noexcept { release (block, toSize (a)); }
KLV_ALLOCATOR void operator delete[] (void* block, align_val_t a, const nothrow_t&) noexcept { release (block, toSize (a)); }
