# Duktape from Debian's amalgamation (duktape-dev), compiled as C++ with C++
# exceptions, so that an error raised inside a native function unwinds as a
# script error through the engine's own frames instead of a longjmp over C++
# destructors. The sources are copied into the build folder beside a
# duk_config.h that enables DUK_USE_CPP_EXCEPTIONS: quoted includes look in the
# including file's folder first, so the copies must sit together.
find_path(KLV_DUKTAPE_SOURCE_DIR
    NAMES duktape.c
    PATHS ${CMAKE_SYSTEM_PREFIX_PATH}
    PATH_SUFFIXES share/duktape
    NO_DEFAULT_PATH
    DOC "Folder of the Duktape amalgamation")
if(NOT KLV_DUKTAPE_SOURCE_DIR)
    message(FATAL_ERROR "Duktape amalgamation not found; install duktape-dev (tools/setup.sh)")
endif()

set(klv_duktape_dir "${CMAKE_BINARY_DIR}/duktape")
configure_file("${KLV_DUKTAPE_SOURCE_DIR}/duktape.c" "${klv_duktape_dir}/duktape.c" COPYONLY)
configure_file("${KLV_DUKTAPE_SOURCE_DIR}/duktape.h" "${klv_duktape_dir}/duktape.h" COPYONLY)

file(READ "${KLV_DUKTAPE_SOURCE_DIR}/duk_config.h" klv_duk_config)
string(REPLACE "#undef DUK_USE_CPP_EXCEPTIONS" "#define DUK_USE_CPP_EXCEPTIONS" klv_duk_config "${klv_duk_config}")
if(NOT klv_duk_config MATCHES "#define DUK_USE_CPP_EXCEPTIONS")
    message(FATAL_ERROR "Could not enable DUK_USE_CPP_EXCEPTIONS in duk_config.h")
endif()
file(CONFIGURE OUTPUT "${klv_duktape_dir}/duk_config.h" CONTENT "${klv_duk_config}" @ONLY)

add_library(klv_duktape STATIC "${klv_duktape_dir}/duktape.c")
set_source_files_properties("${klv_duktape_dir}/duktape.c" PROPERTIES LANGUAGE CXX)
target_include_directories(klv_duktape SYSTEM PUBLIC "${klv_duktape_dir}")
target_compile_options(klv_duktape PRIVATE -fexceptions -w)
set_target_properties(klv_duktape PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(klv::duktape ALIAS klv_duktape)
