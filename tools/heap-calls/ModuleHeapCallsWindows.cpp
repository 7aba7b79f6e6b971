/*
 * Counts the heap calls one module makes on Windows by rewriting its import address table.
 * watchModuleIn finds the first loaded module whose file lies under a folder. interceptImportsOf
 * then walks that module's import descriptors, and for each import by name found in the
 * interceptions table, intercept saves the entry's function into the matching real pointer and
 * writes the counting function in its place. Each counting function notes the call through
 * ModuleHeapCalls and forwards to that saved pointer, so a real pointer must be set before its
 * entry is switched. There is one real pointer per name, shared by every library that imports that
 * name.
 */
#include "heap-calls/ModuleHeapCalls.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstring>
#include <string>
#include <utility>

// A module calls the heap functions of the C runtime and of the system through its
// import table. The watched module's entries for them are pointed at counting versions
// here, which pass each call on to the function the entry held.

namespace
{
    // The allocation operators call these as well: no call is told apart as theirs.
    void noteAllocation() noexcept    { tessaline::host::ModuleHeapCalls::noteAllocation (false); }
    void noteRelease() noexcept       { tessaline::host::ModuleHeapCalls::noteRelease (false); }

    // Written once, before anything is counted, and only read afterwards.
    void* (*realMalloc) (size_t) = nullptr;
    void* (*realCalloc) (size_t, size_t) = nullptr;
    void* (*realRealloc) (void*, size_t) = nullptr;
    void* (*realRecalloc) (void*, size_t, size_t) = nullptr;
    void (*realFree) (void*) = nullptr;
    void* (*realAlignedMalloc) (size_t, size_t) = nullptr;
    void* (*realAlignedRealloc) (void*, size_t, size_t) = nullptr;
    void (*realAlignedFree) (void*) = nullptr;
    // The system heap functions are declared WINAPI, like the counting versions that replace them,
    // so a patched entry keeps the calling convention its callers use.
    LPVOID (WINAPI* realHeapAlloc) (HANDLE, DWORD, SIZE_T) = nullptr;
    LPVOID (WINAPI* realHeapReAlloc) (HANDLE, DWORD, LPVOID, SIZE_T) = nullptr;
    BOOL (WINAPI* realHeapFree) (HANDLE, DWORD, LPVOID) = nullptr;

    // A release of nothing is no heap call.
    void noteReleaseOf (const void* block) noexcept
    {
        if (block != nullptr)
            noteRelease();
    }

    void* countedMalloc (size_t size)                                  { noteAllocation(); return realMalloc (size); }
    void* countedCalloc (size_t count, size_t size)                    { noteAllocation(); return realCalloc (count, size); }
    // Each reallocation counts as one allocation and never as a release, whatever block it is
    // given.
    void* countedRealloc (void* block, size_t size)                    { noteAllocation(); return realRealloc (block, size); }
    void* countedRecalloc (void* block, size_t count, size_t size)     { noteAllocation(); return realRecalloc (block, count, size); }
    void countedFree (void* block)                                     { noteReleaseOf (block); realFree (block); }
    void* countedAlignedMalloc (size_t size, size_t alignment)         { noteAllocation(); return realAlignedMalloc (size, alignment); }
    void* countedAlignedRealloc (void* block, size_t size, size_t a)   { noteAllocation(); return realAlignedRealloc (block, size, a); }
    void countedAlignedFree (void* block)                              { noteReleaseOf (block); realAlignedFree (block); }

    LPVOID WINAPI countedHeapAlloc (HANDLE heap, DWORD flags, SIZE_T size)
    {
        noteAllocation();
        return realHeapAlloc (heap, flags, size);
    }

    LPVOID WINAPI countedHeapReAlloc (HANDLE heap, DWORD flags, LPVOID block, SIZE_T size)
    {
        noteAllocation();
        return realHeapReAlloc (heap, flags, block, size);
    }

    BOOL WINAPI countedHeapFree (HANDLE heap, DWORD flags, LPVOID block)
    {
        noteReleaseOf (block);
        return realHeapFree (heap, flags, block);
    }

    // Ties an imported name to its counting version and to the variable that keeps what the import
    // entry held, so one table drives both the matching and the patching.
    struct Interception
    {
        const char* name;
        void* counted;
        void** real;
    };

    // Names are compared exactly with the module's import-by-name entries, so a function imported
    // under another name or by ordinal is not counted.
    const Interception interceptions[]
    {
        { "malloc",           reinterpret_cast<void*> (countedMalloc),         reinterpret_cast<void**> (&realMalloc) },
        { "calloc",           reinterpret_cast<void*> (countedCalloc),         reinterpret_cast<void**> (&realCalloc) },
        { "realloc",          reinterpret_cast<void*> (countedRealloc),        reinterpret_cast<void**> (&realRealloc) },
        { "_recalloc",        reinterpret_cast<void*> (countedRecalloc),       reinterpret_cast<void**> (&realRecalloc) },
        { "free",             reinterpret_cast<void*> (countedFree),           reinterpret_cast<void**> (&realFree) },
        { "_aligned_malloc",  reinterpret_cast<void*> (countedAlignedMalloc),  reinterpret_cast<void**> (&realAlignedMalloc) },
        { "_aligned_realloc", reinterpret_cast<void*> (countedAlignedRealloc), reinterpret_cast<void**> (&realAlignedRealloc) },
        { "_aligned_free",    reinterpret_cast<void*> (countedAlignedFree),    reinterpret_cast<void**> (&realAlignedFree) },
        { "HeapAlloc",        reinterpret_cast<void*> (countedHeapAlloc),      reinterpret_cast<void**> (&realHeapAlloc) },
        { "HeapReAlloc",      reinterpret_cast<void*> (countedHeapReAlloc),    reinterpret_cast<void**> (&realHeapReAlloc) },
        { "HeapFree",         reinterpret_cast<void*> (countedHeapFree),       reinterpret_cast<void**> (&realHeapFree) },
    };

    // A linear search with strcmp; null for any name outside the table, which leaves that import
    // untouched.
    const Interception* findInterception (const char* importedName)
    {
        for (const auto& interception : interceptions)
            if (std::strcmp (interception.name, importedName) == 0)
                return &interception;

        return nullptr;
    }

    // An entry already counting, or one that holds another function than the first entry
    // of its name did, is left alone.
    bool intercept (ULONG_PTR& entry, const Interception& interception)
    {
        // The entry holds the address the loader bound, which becomes the real function the first
        // time a name is seen.
        const auto current = reinterpret_cast<void*> (entry);

        // An entry that is already patched, as after an earlier watch of the same module, still
        // counts as intercepted, so a repeat call reports success.
        if (current == interception.counted)
            return true;

        // The first entry of a name fills its real pointer; a later entry holding another address
        // would otherwise forward to the first entry's function.
        if (*interception.real != nullptr && *interception.real != current)
            return false;

        DWORD previousProtection = 0;

        // The import address table may be read-only once the module is loaded, so only this one
        // entry is made writable; if that fails, nothing has changed.
        if (! VirtualProtect (&entry, sizeof (entry), PAGE_READWRITE, &previousProtection))
            return false;

        *interception.real = current;
        // The real pointer is stored before the entry is switched, so a call that arrives through
        // the new entry already has a function to forward to.
        entry = reinterpret_cast<ULONG_PTR> (interception.counted);
        // Puts back the protection the page had; the result is ignored because the entry is
        // already written.
        VirtualProtect (&entry, sizeof (entry), previousProtection, &previousProtection);
        return true;
    }

    /** Points the module's imports of the heap functions at the counting versions; the
        number of entries it changed. */
    int interceptImportsOf (HMODULE module)
    {
        // An HMODULE is the image's load address, so the PE headers and every relative virtual
        // address below are offsets from it.
        auto* const base = reinterpret_cast<BYTE*> (module);
        const auto& dosHeader = *reinterpret_cast<const IMAGE_DOS_HEADER*> (base);
        const auto& ntHeaders = *reinterpret_cast<const IMAGE_NT_HEADERS*> (base + dosHeader.e_lfanew);
        const auto& imports = ntHeaders.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];

        // A module with no import directory imports nothing, and zero entries change.
        if (imports.VirtualAddress == 0)
            return 0;

        int intercepted = 0;

        // The descriptor array ends at a descriptor whose Name is zero.
        for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*> (base + imports.VirtualAddress);
             library->Name != 0; ++library)
        {
            // Without the original thunks, the names cannot be read once the loader has filled
            // FirstThunk with addresses, so that library is skipped.
            if (library->OriginalFirstThunk == 0)
                continue;

            auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*> (base + library->OriginalFirstThunk);
            auto* entry = reinterpret_cast<IMAGE_THUNK_DATA*> (base + library->FirstThunk);

            // Name thunks and address entries run in parallel: the k-th name describes the k-th
            // entry, and a zero thunk ends both.
            for (; name->u1.AddressOfData != 0; ++name, ++entry)
            {
                // An import by ordinal has no name to match.
                if (IMAGE_SNAP_BY_ORDINAL (name->u1.Ordinal))
                    continue;

                const auto& byName = *reinterpret_cast<const IMAGE_IMPORT_BY_NAME*> (base + name->u1.AddressOfData);

                // An entry counts when it is patched now or was already patched; a refused entry
                // does not.
                if (const auto* interception = findInterception (reinterpret_cast<const char*> (byName.Name)))
                    if (intercept (entry->u1.Function, *interception))
                        ++intercepted;
            }
        }

        return intercepted;
    }

    /** A path as the system compares it: wide, with backslashes, in lower case. */
    std::wstring comparable (std::wstring path)
    {
        // Forward slashes become backslashes, so a folder and a module path written either way
        // compare equal.
        for (auto& c : path)
            c = c == L'/' ? L'\\' : c;

        // Lower case makes the comparison ignore case, as Windows file names do; CharLowerBuffW
        // converts in place over the string's length.
        CharLowerBuffW (path.data(), (DWORD) path.size());
        return path;
    }

    std::wstring comparable (const std::string& utf8)
    {
        // The first call only measures the UTF-16 length and the second converts into exactly that
        // many characters. An empty folder gives an empty string, which liesIn never matches.
        std::wstring path ((size_t) MultiByteToWideChar (CP_UTF8, 0, utf8.c_str(), (int) utf8.size(), nullptr, 0), L'\0');
        MultiByteToWideChar (CP_UTF8, 0, utf8.c_str(), (int) utf8.size(), path.data(), (int) path.size());
        return comparable (std::move (path));
    }

    bool liesIn (const std::wstring& file, std::wstring folder)
    {
        if (folder.empty())
            return false;

        // The closing separator keeps a folder from matching a sibling with the same prefix:
        // c:\tools matches c:\tools\a.dll but not c:\tools2\a.dll.
        if (folder.back() != L'\\')
            folder += L'\\';

        // The file must be longer than the folder, so the folder's own path never counts as lying
        // in it.
        return file.size() > folder.size() && file.compare (0, folder.size(), folder) == 0;
    }

    HMODULE findModuleIn (const std::string& folder)
    {
        // A module snapshot of the current process, since process id 0 means the caller.
        const auto snapshot = CreateToolhelp32Snapshot (TH32CS_SNAPMODULE, 0);

        if (snapshot == INVALID_HANDLE_VALUE)
            return nullptr;

        const auto wanted = comparable (folder);
        HMODULE found = nullptr;
        MODULEENTRY32W module {};
        module.dwSize = sizeof (module);

        // Stops at the first module under the folder in snapshot order; any other modules there
        // are not watched.
        for (auto more = Module32FirstW (snapshot, &module); more && found == nullptr; more = Module32NextW (snapshot, &module))
            if (liesIn (comparable (std::wstring (module.szExePath)), wanted))
                found = module.hModule;

        CloseHandle (snapshot);
        return found;
    }
}

namespace tessaline::host::ModuleHeapCalls
{

bool watchModuleIn (const std::string& folder)
{
    // The C runtime's malloc and free at least must pass through the counting versions.
    const auto module = findModuleIn (folder);
    // The && order patches imports only when a module was found, and checks realMalloc and
    // realFree only after intercept has had the chance to fill them.
    return module != nullptr && interceptImportsOf (module) > 0 && realMalloc != nullptr && realFree != nullptr;
}

} // namespace tessaline::host::ModuleHeapCalls
