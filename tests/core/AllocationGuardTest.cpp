/*
 * Checks that an AllocationHookScope installs a callback that the global operator new and delete
 * overloads invoke once per allocation and once per release, on the constructing thread only,
 * while the scope lives. Scopes nest: each one saves the callback it found and puts it back on
 * exit, and getAllocationHookRecord().active reports whether any scope is armed. A callback's own
 * allocations do not re-enter it. A throwing callback escapes only from forms that may throw:
 * nothrow forms turn it into nullptr, and delete swallows it. A table of forms drives the
 * per-overload checks, and the escape helper keeps each allocation from being optimised away.
 */
#include "core/AllocationGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <thread>

using namespace tessaline;

namespace
{
    // Atomic counters that the callbacks increment; the fixture's SetUp zeroes both before every
    // test.
    std::atomic<int> calls { 0 };
    std::atomic<int> otherCalls { 0 };

    void countCall()   { ++calls; }
    void countOther()  { ++otherCalls; }
    // Used as a callback to see which overloads let its exception out and which absorb it.
    void refuse()      { throw std::runtime_error ("refused"); }

    // Keeps the optimiser from dropping a block that is never used.
    template <typename T>
    T* escape (T* block)
    {
        // The empty asm takes the pointer as an input and clobbers memory, so the compiler must
        // treat the block as observed and cannot elide the new/delete pair, which C++14 permits
        // for unused new-expressions.
        asm volatile ("" : : "g" (block) : "memory");
        return block;
    }

    // Counts first, then allocates and frees. With the hook armed, one call adds exactly 1 only if
    // its own new and delete do not call back into it.
    void allocateAndCount()
    {
        ++calls;
        delete escape (new int (1));
    }

    void allocateAndRelease()
    {
        delete escape (new int (1));
    }

    // At 64 bytes of alignment, above the usual default new alignment, new Aligned64() is routed
    // to the align_val_t overload of operator new.
    struct alignas (64) Aligned64 { char bytes[64]; };

    // Pairs one allocation routine with its matching release and the alignment the returned block
    // must meet.
    struct Form
    {
        const char* name;
        void* (*allocate)();
        void (*release) (void*);
        std::size_t alignment;
    };

    // 24 bytes is an arbitrary non-power-of-two size. The 256 alignment is well above any default
    // alignment, so the aligned overloads are actually exercised.
    constexpr std::size_t blockSize = 24;
    constexpr std::align_val_t wide { 256 };

    // One row per replaceable global overload: plain, sized, array, nothrow and aligned
    // combinations, plus two new-expressions and a zero-byte request. The zero-byte request must
    // still return a non-null pointer.
    const Form forms[] = {
        { "plain",                [] { return ::operator new (blockSize); },                          [] (void* p) { ::operator delete (p); }, 1 },
        { "plain sized",          [] { return ::operator new (blockSize); },                          [] (void* p) { ::operator delete (p, blockSize); }, 1 },
        { "array",                [] { return ::operator new[] (blockSize); },                        [] (void* p) { ::operator delete[] (p); }, 1 },
        { "array sized",          [] { return ::operator new[] (blockSize); },                        [] (void* p) { ::operator delete[] (p, blockSize); }, 1 },
        { "nothrow",              [] { return ::operator new (blockSize, std::nothrow); },            [] (void* p) { ::operator delete (p, std::nothrow); }, 1 },
        { "array nothrow",        [] { return ::operator new[] (blockSize, std::nothrow); },          [] (void* p) { ::operator delete[] (p, std::nothrow); }, 1 },
        { "aligned",              [] { return ::operator new (blockSize, wide); },                    [] (void* p) { ::operator delete (p, wide); }, 256 },
        { "aligned sized",        [] { return ::operator new (blockSize, wide); },                    [] (void* p) { ::operator delete (p, blockSize, wide); }, 256 },
        { "array aligned",        [] { return ::operator new[] (blockSize, wide); },                  [] (void* p) { ::operator delete[] (p, wide); }, 256 },
        { "array aligned sized",  [] { return ::operator new[] (blockSize, wide); },                  [] (void* p) { ::operator delete[] (p, blockSize, wide); }, 256 },
        { "aligned nothrow",      [] { return ::operator new (blockSize, wide, std::nothrow); },      [] (void* p) { ::operator delete (p, wide, std::nothrow); }, 256 },
        { "array aligned nothrow",[] { return ::operator new[] (blockSize, wide, std::nothrow); },    [] (void* p) { ::operator delete[] (p, wide, std::nothrow); }, 256 },
        { "new expression",       [] { return static_cast<void*> (escape (new int (7))); },           [] (void* p) { delete escape (static_cast<int*> (p)); }, alignof (int) },
        { "aligned expression",   [] { return static_cast<void*> (escape (new Aligned64())); },       [] (void* p) { delete escape (static_cast<Aligned64*> (p)); }, 64 },
        { "zero bytes",           [] { return ::operator new (0); },                                  [] (void* p) { ::operator delete (p); }, 1 },
    };

    // For example, with alignment 256 an address of 512 gives remainder 0 and passes, while 520
    // gives 8 and fails. An alignment of 1 always passes.
    bool isAligned (const void* block, std::size_t alignment)
    {
        return reinterpret_cast<std::uintptr_t> (block) % alignment == 0;
    }

    // The fixture exists only to reset the shared counters, because gtest runs every test in one
    // process.
    class AllocationGuard : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            calls = 0;
            otherCalls = 0;
        }
    };
}

TEST_F (AllocationGuard, everyFormCallsBackOncePerAllocationAndRelease)
{
    for (const auto& form : forms)
    {
        SCOPED_TRACE (form.name);
        // Reset for each form because the loop shares one test and one counter.
        calls = 0;
        {
            const AllocationHookScope scope (countCall);

            // Inside the scope, the allocation alone must bring calls to exactly 1, and the
            // release to 2.
            auto* block = form.allocate();
            ASSERT_NE (block, nullptr);
            EXPECT_TRUE (isAligned (block, form.alignment));
            EXPECT_EQ (calls, 1);

            form.release (block);
            EXPECT_EQ (calls, 2);
        }

        // Runs after the scope is destroyed, so this pair must leave calls at 2.
        form.release (form.allocate());
        EXPECT_EQ (calls, 2) << "called after the scope ended";
    }
}

// Even a release of nullptr reaches the callback.
TEST_F (AllocationGuard, releasingNullIsReported)
{
    const AllocationHookScope scope (countCall);
    ::operator delete (nullptr);
    EXPECT_EQ (calls, 1);
}

TEST_F (AllocationGuard, aCallbackThatAllocatesIsNotCalledAgainByItsOwnAllocations)
{
    const AllocationHookScope scope (allocateAndCount);

    delete escape (new int (1));
    // The new and the delete each invoke allocateAndCount once, giving 2. The allocations it makes
    // itself add nothing, and the scope is still armed afterwards.
    EXPECT_EQ (calls, 2);
    EXPECT_TRUE (getAllocationHookRecord().active);
}

TEST_F (AllocationGuard, otherThreadsAreNotWatched)
{
    std::atomic<bool> go { false }, done { false };

    // The worker spins until go, which is set only after the scope exists. Its 100 allocations
    // therefore overlap the armed scope, and calls staying 0 shows that only the constructing
    // thread is watched.
    std::thread other ([&]
    {
        while (! go)
            std::this_thread::yield();

        for (int i = 0; i < 100; ++i)
            delete escape (new int (i));

        done = true;
    });

    {
        const AllocationHookScope scope (countCall);
        go = true;

        // Waiting for done before the check ensures that all of the worker's allocations have
        // happened while the scope is still alive.
        while (! done)
            std::this_thread::yield();

        EXPECT_EQ (calls, 0);
    }

    other.join();
}

TEST_F (AllocationGuard, scopesNestAndRestoreWhatTheyFound)
{
    {
        const AllocationHookScope outer (countOther);
        {
            const AllocationHookScope inner (countCall);
            // The inner callback replaces the outer one rather than running beside it, so only
            // calls moves.
            allocateAndRelease();
            EXPECT_EQ (calls, 2);
            EXPECT_EQ (otherCalls, 0);
        }

        // After the inner scope ends, the outer callback is back in force and otherCalls gets this
        // pair's two calls.
        allocateAndRelease();
        EXPECT_EQ (calls, 2);
        EXPECT_EQ (otherCalls, 2);
    }

    allocateAndRelease();
    EXPECT_EQ (calls, 2);
    EXPECT_EQ (otherCalls, 2);
    // Once the outermost scope is gone, nothing is armed and neither counter moves.
    EXPECT_FALSE (getAllocationHookRecord().active);
}

TEST_F (AllocationGuard, aNullCallbackArmsWithoutCallingAndNeverDisarmsAnOuterScope)
{
    {
        // A null callback still arms the record but never calls anything.
        const AllocationHookScope outer (nullptr);
        allocateAndRelease();
        EXPECT_TRUE (getAllocationHookRecord().active);

        {
            const AllocationHookScope middle (countCall);
            {
                // The inner null scope suppresses countCall while it lives. On exit it must
                // restore middle's callback rather than leaving the record disarmed.
                const AllocationHookScope inner (nullptr);
                allocateAndRelease();
                EXPECT_EQ (calls, 0);
            }

            allocateAndRelease();
            EXPECT_EQ (calls, 2) << "the inner null scope disarmed its outer scope";
        }

        // Still armed here because outer, although its callback is null, remains in scope.
        EXPECT_TRUE (getAllocationHookRecord().active);
    }

    EXPECT_FALSE (getAllocationHookRecord().active);
}

TEST_F (AllocationGuard, aThrowingCallbackRefusesOnlyWhereAnExceptionMayLeave)
{
    // Allocated before the throwing hook is armed, so it can be released inside the scope.
    auto* kept = ::operator new (blockSize);
    {
        const AllocationHookScope scope (refuse);

        // Throwing overloads, aligned array included, let the callback's runtime_error propagate.
        EXPECT_THROW (escape (::operator new (blockSize)), std::runtime_error);
        EXPECT_THROW (escape (::operator new[] (blockSize, wide)), std::runtime_error);
        // Nothrow overloads absorb the callback's exception and report it as nullptr.
        EXPECT_EQ (::operator new (blockSize, std::nothrow), nullptr);
        EXPECT_EQ (::operator new[] (blockSize, wide, std::nothrow), nullptr);

        ::operator delete (kept);   // noexcept: a leaking exception would terminate
        // The refusal leaves the scope armed.
        EXPECT_TRUE (getAllocationHookRecord().active);
    }
}

TEST_F (AllocationGuard, heapExhaustionThrowsOrGivesNull)
{
    // volatile keeps the size from being treated as a compile-time constant. Half of SIZE_MAX
    // cannot be satisfied, so real exhaustion is tested with no hook involved: throwing forms
    // raise bad_alloc and nothrow forms return nullptr.
    volatile std::size_t tooLarge = std::numeric_limits<std::size_t>::max() / 2;

    EXPECT_THROW (escape (::operator new (tooLarge)), std::bad_alloc);
    EXPECT_THROW (escape (::operator new[] (tooLarge)), std::bad_alloc);
    EXPECT_THROW (escape (::operator new (tooLarge, wide)), std::bad_alloc);
    EXPECT_EQ (::operator new (tooLarge, std::nothrow), nullptr);
    EXPECT_EQ (::operator new[] (tooLarge, wide, std::nothrow), nullptr);
}
