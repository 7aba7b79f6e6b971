#pragma once

#include <cstddef>
#include <utility>

namespace klvtest
{

/** Counts the locks and waits that the current thread takes while it lives: pthread mutex
    and read-write lock acquisitions, condition waits and semaphore waits. Only a program
    linked with --wrap for those functions (see LockCounter.cpp) counts them, and only the
    calls made from its own objects (the plug-in's library included). Counters do not nest.
*/
class ScopedLockCounter
{
public:
    ScopedLockCounter();
    ~ScopedLockCounter();

    size_t getCount() const;

private:
    ScopedLockCounter (const ScopedLockCounter&) = delete;
    ScopedLockCounter& operator= (const ScopedLockCounter&) = delete;
};

/** The locks and waits of one call. */
template <typename Function>
size_t countLocks (Function&& function)
{
    const ScopedLockCounter counter;
    std::forward<Function> (function)();
    return counter.getCount();
}

} // namespace klvtest
