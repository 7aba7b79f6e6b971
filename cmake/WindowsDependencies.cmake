# The libraries that the Linux build takes from Debian's development packages, for the
# Windows build. zlib is Debian's MinGW package (libz-mingw-w64-dev); Debian has none for
# the others, so they are built here, once, from Debian's source packages as static
# libraries into a prefix of the build tree, where pkg-config finds them as it finds the
# system's for Linux.
set(KLV_WINDOWS_PREFIX "${CMAKE_BINARY_DIR}/_deps/windows-prefix")
set(klv_debian_sources "${CMAKE_BINARY_DIR}/_deps/debian-sources")

# klv_build_debian_source(<source package> [CMake options of its build...])
function(klv_build_debian_source package)
    set(stamp "${KLV_WINDOWS_PREFIX}/.built/${package}")
    if(EXISTS "${stamp}")
        return()
    endif()

    message(STATUS "Building ${package} for Windows from its Debian source package")
    execute_process(
        COMMAND bash "${PROJECT_SOURCE_DIR}/tools/debian-source.sh" ${package} "${klv_debian_sources}"
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not fetch the Debian source package ${package}")
    endif()

    set(build "${klv_debian_sources}/${package}-build")
    file(REMOVE_RECURSE "${build}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${klv_debian_sources}/${package}" -B "${build}" -G Ninja
            "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
            -DCMAKE_BUILD_TYPE=Release
            "-DCMAKE_INSTALL_PREFIX=${KLV_WINDOWS_PREFIX}"
            "-DCMAKE_PREFIX_PATH=${KLV_WINDOWS_PREFIX}"
            "-DCMAKE_FIND_ROOT_PATH=${KLV_WINDOWS_PREFIX}"
            -DBUILD_SHARED_LIBS=OFF
            -DBUILD_TESTING=OFF
            ${ARGN}
        OUTPUT_FILE "${build}.log" ERROR_FILE "${build}.log"
        RESULT_VARIABLE result)
    if(result EQUAL 0)
        execute_process(
            COMMAND "${CMAKE_COMMAND}" --build "${build}" --target install
            OUTPUT_FILE "${build}.log" ERROR_FILE "${build}.log"
            RESULT_VARIABLE result)
    endif()
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Building ${package} for Windows failed; see ${build}.log")
    endif()
    file(TOUCH "${stamp}")
endfunction()

file(MAKE_DIRECTORY "${KLV_WINDOWS_PREFIX}/.built")

klv_build_debian_source(libogg -DINSTALL_DOCS=OFF)
klv_build_debian_source(libvorbis)
# Without its stack protector, whose runtime MinGW keeps in a DLL of its own.
klv_build_debian_source(flac -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF
    -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF)
klv_build_debian_source(libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF)
# Without the SIMD code, which needs an assembler the build does not otherwise use: the
# plug-in embeds no JPEG image.
klv_build_debian_source(libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF)
# Debian's libjpeg62-turbo-dev installs jpegint.h as well, which the framework includes.
file(COPY "${klv_debian_sources}/libjpeg-turbo/jpegint.h" DESTINATION "${KLV_WINDOWS_PREFIX}/include")
# SSE2 only: MinGW's GCC does not keep the stack 32-byte aligned that AVX code spills to.
# Its own aligned allocator: the C runtime has no memalign that free() can release.
klv_build_debian_source(fftw3 -DENABLE_FLOAT=ON -DENABLE_SSE2=ON -DENABLE_THREADS=OFF
    -DCMAKE_C_FLAGS=-DWITH_OUR_MALLOC -DBUILD_TESTS=OFF -DDISABLE_FORTRAN=ON)

list(APPEND CMAKE_FIND_ROOT_PATH "${KLV_WINDOWS_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${KLV_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${KLV_MINGW_TRIPLET}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# Static libraries: pkg-config lists what each of them needs in turn.
set(PKG_CONFIG_ARGN --static)
# FLAC's headers declare its functions imported from a DLL unless told otherwise.
add_compile_definitions(FLAC__NO_DLL)
