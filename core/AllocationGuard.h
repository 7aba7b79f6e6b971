#pragma once

namespace tessaline
{

/** Called at every allocation and release of a thread whose guard is armed. */
using AllocationCallback = void (*)();

/** The per-thread state that the library's global allocation functions consult. */
struct AllocationHookRecord
{
    bool active;
    AllocationCallback callback;
};

/** The calling thread's record. */
AllocationHookRecord& getAllocationHookRecord() noexcept;

/** Arms the calling thread's guard with a callback for its lifetime, then puts back
    exactly the state it found, so an inner scope never disarms an outer one.
    A null callback arms the guard without calling anything.
*/
class AllocationHookScope
{
public:
    explicit AllocationHookScope (AllocationCallback callback) noexcept;
    ~AllocationHookScope();

    AllocationHookScope (const AllocationHookScope&) = delete;
    AllocationHookScope& operator= (const AllocationHookScope&) = delete;

private:
    const AllocationHookRecord previous;
};

} // namespace tessaline
