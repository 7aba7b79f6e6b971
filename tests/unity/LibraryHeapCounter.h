#pragma once

#include <cstddef>

namespace klvtest
{

/** Counts the heap allocations that the current thread makes while it lives, including
    those of libraries opened at run time, which bind to the harness's heap functions
    rather than to the test support's wrapped ones.
*/
class LibraryHeapCounter
{
public:
    LibraryHeapCounter();
    ~LibraryHeapCounter();

    std::size_t getCount() const;

private:
    LibraryHeapCounter (const LibraryHeapCounter&) = delete;
    LibraryHeapCounter& operator= (const LibraryHeapCounter&) = delete;
};

} // namespace klvtest
