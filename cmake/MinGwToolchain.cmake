# Cross build for 64-bit Windows with Debian's MinGW-w64 GCC, posix threads variant
# (packages g++-mingw-w64-x86-64-posix, binutils-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(KLV_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KLV_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KLV_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KLV_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${KLV_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KLV_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and packages come from the MinGW tree (and from the prefixes a build adds);
# programs run here, and data files (the framework's sources, fonts) are the build machine's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KLV_MINGW_TRIPLET})
list(APPEND CMAKE_SYSTEM_PREFIX_PATH /usr)
# Debian's framework package keeps its CMake files and juceaide in the build machine's
# multiarch folder; no MinGW library lives in such a folder.
set(CMAKE_LIBRARY_ARCHITECTURE ${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)

# The runtime is linked in: no MinGW DLL has to sit beside a deliverable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
