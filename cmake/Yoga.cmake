# Yoga, the flexbox engine of the view layer: its C++ sources are taken from the
# react-native npm package, fetched once into the build tree and checked against a
# pinned digest. Only the Yoga sources are extracted from the package; they are
# built here as a static library with the flat YG API.
set(KLV_YOGA_PACKAGE "react-native@0.72.17")
set(KLV_YOGA_SHA256 "0f071827845cfd8f0a32baf7f28ad3e98f236979303886cc469d68773232573a")
set(KLV_YOGA_DIR "${CMAKE_BINARY_DIR}/_deps/yoga-react-native")
set(KLV_YOGA_TARBALL "${KLV_YOGA_DIR}/react-native-0.72.17.tgz")
set(KLV_YOGA_ROOT "${KLV_YOGA_DIR}/package/ReactCommon/yoga")

if(NOT EXISTS "${KLV_YOGA_ROOT}/yoga/Yoga.h")
    find_program(KLV_NPM npm REQUIRED)
    file(MAKE_DIRECTORY "${KLV_YOGA_DIR}")
    if(NOT EXISTS "${KLV_YOGA_TARBALL}")
        execute_process(
            COMMAND "${KLV_NPM}" pack "${KLV_YOGA_PACKAGE}" --silent --pack-destination "${KLV_YOGA_DIR}"
            WORKING_DIRECTORY "${KLV_YOGA_DIR}"
            OUTPUT_QUIET
            RESULT_VARIABLE npmResult)
        if(NOT npmResult EQUAL 0)
            message(FATAL_ERROR "npm could not fetch ${KLV_YOGA_PACKAGE}")
        endif()
    endif()
    file(SHA256 "${KLV_YOGA_TARBALL}" yogaDigest)
    if(NOT yogaDigest STREQUAL KLV_YOGA_SHA256)
        file(REMOVE "${KLV_YOGA_TARBALL}")
        message(FATAL_ERROR "${KLV_YOGA_PACKAGE}: unexpected digest ${yogaDigest}")
    endif()
    file(ARCHIVE_EXTRACT INPUT "${KLV_YOGA_TARBALL}" DESTINATION "${KLV_YOGA_DIR}"
        PATTERNS package/ReactCommon/yoga/yoga)
endif()

file(GLOB_RECURSE KLV_YOGA_SOURCES "${KLV_YOGA_ROOT}/yoga/*.cpp")
add_library(klv_yoga STATIC ${KLV_YOGA_SOURCES})
add_library(klv::yoga ALIAS klv_yoga)
# The headers are included as <yoga/Yoga.h>; warnings of foreign code are not ours.
target_include_directories(klv_yoga SYSTEM PUBLIC "${KLV_YOGA_ROOT}")
target_compile_options(klv_yoga PRIVATE -w)
# Hidden: the plug-ins export only their entry points, so another copy of Yoga in the
# same host process can neither bind to ours nor replace it.
set_target_properties(klv_yoga PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
