#pragma once

#include <juce_core/juce_core.h>

#include <utility>

namespace tessaline::host
{

/** Heap calls counted: allocations (malloc, calloc, realloc, the aligned forms and the
    allocation operators) and releases (free and the release operators). */
struct HeapCallCount
{
    juce::int64 allocations = 0, releases = 0;

    HeapCallCount& operator+= (const HeapCallCount& other) noexcept
    {
        allocations += other.allocations;
        releases += other.releases;
        return *this;
    }
};

/** Counts the heap calls (malloc, free and their kin, and the allocation and release
    operators) that one loaded module makes itself, on the calling thread, while some
    code runs. How the calls are seen is the platform's part: on Linux klvhost defines
    these functions and exports them, so that every module of the process reaches them,
    and a call counts when its return address lies in the module; on Windows klvhost
    points the module's imports of the C runtime's and the system's heap functions at
    its own, which count and pass the call on.
*/
namespace ModuleHeapCalls
{
    /** Watches the loaded module whose file lies inside this folder (a bundle); false
        when none does. Platform part. */
    bool watchModuleIn (const juce::File& folder);

    /** For the platform part: notes one call of the watched module on this thread, which
        counts while a scope is armed here. Neither allocates nor locks. */
    void noteAllocation() noexcept;
    void noteRelease() noexcept;

    /** Arms counting on this thread while it lives, from zero; scopes do not nest. */
    struct CountingScope
    {
        CountingScope() noexcept;
        ~CountingScope();

        HeapCallCount getCount() const noexcept;

        JUCE_DECLARE_NON_COPYABLE (CountingScope)
    };

    /** The heap calls that the watched module makes on this thread while the function runs. */
    template <typename Function>
    HeapCallCount countDuring (Function&& function)
    {
        const CountingScope scope;
        std::forward<Function> (function)();
        return scope.getCount();
    }
}

} // namespace tessaline::host
