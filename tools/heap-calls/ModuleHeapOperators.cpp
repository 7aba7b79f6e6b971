#include "heap-calls/ProgramHeapFunctions.h"

#include <cstddef>
#include <new>

// The process's allocation and release operators, exported from the program so that every
// module that does not bring its own binds to them (see tools/CMakeLists.txt).
using tessaline::host::ModuleHeapCalls::operatorBlockFor;
using tessaline::host::ModuleHeapCalls::releaseFor;

// Each operator passes its own return address: that is the caller to attribute.
void* operator new   (std::size_t size)                          { return operatorBlockFor (__builtin_return_address (0), size, 0); }
void* operator new[] (std::size_t size)                          { return operatorBlockFor (__builtin_return_address (0), size, 0); }
void* operator new   (std::size_t size, std::align_val_t a)      { return operatorBlockFor (__builtin_return_address (0), size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a)      { return operatorBlockFor (__builtin_return_address (0), size, (std::size_t) a); }

void operator delete   (void* block) noexcept                                      { releaseFor (__builtin_return_address (0), block, true); }
void operator delete[] (void* block) noexcept                                      { releaseFor (__builtin_return_address (0), block, true); }
void operator delete   (void* block, std::size_t) noexcept                         { releaseFor (__builtin_return_address (0), block, true); }
void operator delete[] (void* block, std::size_t) noexcept                         { releaseFor (__builtin_return_address (0), block, true); }
void operator delete   (void* block, std::align_val_t) noexcept                    { releaseFor (__builtin_return_address (0), block, true); }
void operator delete[] (void* block, std::align_val_t) noexcept                    { releaseFor (__builtin_return_address (0), block, true); }
void operator delete   (void* block, std::size_t, std::align_val_t) noexcept       { releaseFor (__builtin_return_address (0), block, true); }
void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept       { releaseFor (__builtin_return_address (0), block, true); }
