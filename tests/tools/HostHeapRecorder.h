#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The host's own allocation functions and heap entry, defined first in the process, so
// every module that does not bind its own reaches them. While a thread records, they
// log who called them, by return address.

namespace klvtest
{
    /** The return addresses of the calls that recording threads made. */
    struct CallLog
    {
        void add (void* caller) noexcept
        {
            if (size < (int) callers.size())
                callers[(size_t) size++] = caller;
        }

        std::array<void*, 1 << 16> callers {};
        int size = 0;
    };

    /** Calls of the host's operator new and delete. */
    CallLog& hostAllocatorCalls();

    /** Calls of malloc, from any module. */
    CallLog& heapCalls();

    /** Empties both logs and records the calls of this thread while it lives. */
    struct HeapRecording
    {
        HeapRecording();
        ~HeapRecording();
    };

    const void* moduleBaseOf (const void* address);

    /** The base address of a shared library already loaded in this process, or null. */
    const void* loadedModuleBase (const juce::File& library);

    /** How many calls of the log came from the module loaded at moduleBase. */
    int callsFrom (const CallLog& log, const void* moduleBase);
}
