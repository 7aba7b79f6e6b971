#pragma once

#include <malloc.h>

#include <cstddef>
#include <fstream>
#include <limits>
#include <string>

namespace klvtest
{

/** What this process holds at one moment: resident memory and threads as the kernel
    counts them, and the bytes in use on the C heap (every arena and mapped block). Free
    heap pages go back to the system first, so resident memory counts what is in use. Of the
    resident memory, the anonymous part is the process's own; the rest maps files, mostly
    the code of the libraries it loaded. */
struct ProcessStatus
{
    std::size_t residentBytes = 0;
    std::size_t anonymousBytes = 0;
    std::size_t heapBytes = 0;
    int threads = 0;

    static ProcessStatus now()
    {
        malloc_trim (0);

        ProcessStatus status;
        std::ifstream file ("/proc/self/status");

        const auto bytesFromKilobytes = [&file]
        {
            std::size_t kilobytes = 0;
            file >> kilobytes;
            return kilobytes * 1024;
        };

        for (std::string key; file >> key; file.ignore (std::numeric_limits<std::streamsize>::max(), '\n'))
        {
            if (key == "VmRSS:")
                status.residentBytes = bytesFromKilobytes();
            else if (key == "RssAnon:")
                status.anonymousBytes = bytesFromKilobytes();
            else if (key == "Threads:")
                file >> status.threads;
        }

        const auto heap = mallinfo2();
        status.heapBytes = heap.uordblks + heap.hblkhd;
        return status;
    }
};

} // namespace klvtest
