/*
 * Replaces the process's operator new, operator delete and malloc with versions that hand the work
 * to glibc's own entry points and, while the calling thread holds a HeapRecording, log the
 * caller's return address in a fixed-size array. Tests then map each logged address to the loaded
 * module it falls in, to count the calls one library made.
 */
#include "HostHeapRecorder.h"

#include <dlfcn.h>

#include <new>

// glibc's internal entry points reach the real allocator directly, so the replacement malloc below
// does not call itself.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void __libc_free (void*);

namespace
{
    klvtest::CallLog hostAllocatorLog, heapLog;
    // Only threads inside a HeapRecording log; calls from every other thread pass through
    // unlogged.
    thread_local bool recording = false;

    void recordHostAllocatorCall (void* caller) noexcept
    {
        if (recording)
            hostAllocatorLog.add (caller);
    }
}

void* operator new (std::size_t size)
{
    recordHostAllocatorCall (__builtin_return_address (0));

    // A zero-size new must still return a distinct non-null pointer, so one byte is asked for.
    if (auto* block = __libc_malloc (size == 0 ? 1 : size))
        return block;

    throw std::bad_alloc();
}

void operator delete (void* block) noexcept
{
    recordHostAllocatorCall (__builtin_return_address (0));
    __libc_free (block);
}

void operator delete (void* block, std::size_t) noexcept
{
    recordHostAllocatorCall (__builtin_return_address (0));
    __libc_free (block);
}

extern "C" void* malloc (std::size_t size)
{
    if (recording)
        heapLog.add (__builtin_return_address (0));

    return __libc_malloc (size);
}

namespace klvtest
{
    CallLog& hostAllocatorCalls()  { return hostAllocatorLog; }
    CallLog& heapCalls()           { return heapLog; }

    // Only the sizes are reset; entries past size are never read.
    HeapRecording::HeapRecording()   { hostAllocatorLog.size = heapLog.size = 0; recording = true; }
    HeapRecording::~HeapRecording()  { recording = false; }

    const void* moduleBaseOf (const void* address)
    {
        Dl_info info {};
        // dli_fbase is the load address of the module holding the address; null when dladdr finds
        // none.
        return dladdr (address, &info) != 0 ? info.dli_fbase : nullptr;
    }

    const void* loadedModuleBase (const juce::File& library)
    {
        // RTLD_NOLOAD gives a handle only if the library is already loaded, so nothing new loads,
        // and dlclose drops the extra reference.
        auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);

        if (handle == nullptr)
            return nullptr;

        const auto* base = moduleBaseOf (dlsym (handle, "GetPluginFactory"));
        dlclose (handle);
        return base;
    }

    int callsFrom (const CallLog& log, const void* moduleBase)
    {
        int count = 0;

        for (int i = 0; i < log.size; ++i)
            if (moduleBaseOf (log.callers[(size_t) i]) == moduleBase)
                ++count;

        return count;
    }
}
