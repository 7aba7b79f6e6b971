#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace tessaline::host
{

/** Heap calls counted: allocations (malloc, calloc, realloc, the aligned forms and the
    allocation operators) and releases (free and the release operators); of them, those that
    came through the allocation and release operators. */
struct HeapCallCount
{
    std::int64_t allocations = 0, releases = 0, throughOperators = 0;

    HeapCallCount& operator+= (const HeapCallCount& other) noexcept
    {
        allocations += other.allocations;
        releases += other.releases;
        throughOperators += other.throughOperators;
        return *this;
    }
};

/** Counts the heap calls (malloc, free and their kin, and the allocation and release
    operators) that one loaded module makes itself, on the calling thread, while some code
    runs: how a host, or a harness standing in for one, watches a plug-in's library. What
    other libraries allocate on the module's behalf is left out. How the calls are seen is
    the platform's part: on Linux the program that links this defines the heap functions and
    exports them, so that every module of the process reaches them, and a call counts when
    its return address lies in the module (calls through the operators are told apart); on
    Windows the module's imports of the C runtime's and the system's heap functions are
    pointed at counting ones, which pass each call on (the operators call those, so none is
    told apart).
*/
namespace ModuleHeapCalls
{
    /** Watches the loaded object whose file lies inside this folder (a bundle, or the folder
        of a library or of this program); false when none does. Call it before counting.
        Platform part. */
    bool watchModuleIn (const std::string& folder);

    /** Arms counting on this thread while it lives, from zero; scopes do not nest. */
    struct CountingScope
    {
        CountingScope() noexcept;
        ~CountingScope();

        HeapCallCount getCount() const noexcept;

        CountingScope (const CountingScope&) = delete;
        CountingScope& operator= (const CountingScope&) = delete;
    };

    /** The heap calls that the watched module makes on this thread while the function runs. */
    template <typename Function>
    HeapCallCount countDuring (Function&& function)
    {
        const CountingScope scope;
        std::forward<Function> (function)();
        return scope.getCount();
    }

    /** For the platform part: notes one call of the watched module on this thread, which
        counts while a scope is armed here. Neither allocates nor locks. */
    void noteAllocation (bool throughOperator) noexcept;
    void noteRelease (bool throughOperator) noexcept;
}

} // namespace tessaline::host
