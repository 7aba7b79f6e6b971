# The embedded resources are made during the Linux build, by programs that run there
# (juceaide, the generators in tools/, the script bundler). A cross build compiles the
# sources that the Linux build generated for its resource libraries instead of making
# them again: the Linux build writes a description of those libraries for it.
set(KLV_HOST_RESOURCES_FILE_NAME KlvHostResources.cmake)

# Native build: describes every static library of resources/ (the layers link them by name).
function(klv_export_resources)
    get_property(targets DIRECTORY "${PROJECT_SOURCE_DIR}/resources" PROPERTY BUILDSYSTEM_TARGETS)
    set(description "")

    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(NOT type STREQUAL "STATIC_LIBRARY")
            continue()
        endif()

        get_target_property(sourceDir ${target} SOURCE_DIR)
        get_target_property(sources ${target} SOURCES)
        list(TRANSFORM sources REPLACE "^([^/])" "${sourceDir}/\\1")
        list(JOIN sources "\"\n    \"" sources)
        get_target_property(includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
        list(JOIN includes "\" \"" includes)

        string(APPEND description "add_library(${target} STATIC\n    \"${sources}\")\n")
        string(APPEND description "target_include_directories(${target} PUBLIC \"${includes}\")\n")
    endforeach()

    file(WRITE "${CMAKE_BINARY_DIR}/${KLV_HOST_RESOURCES_FILE_NAME}" "${description}")
endfunction()

# Cross build: the resource libraries, from the generated sources of the Linux build in
# KLV_HOST_BUILD_DIR (built before).
function(klv_import_resources)
    set(KLV_HOST_BUILD_DIR "" CACHE PATH "The Linux build whose generated resources a cross build embeds")
    set(description "${KLV_HOST_BUILD_DIR}/${KLV_HOST_RESOURCES_FILE_NAME}")
    if(NOT EXISTS "${description}")
        message(FATAL_ERROR "A cross build needs a Linux build of this tree in KLV_HOST_BUILD_DIR (${description} is missing)")
    endif()
    include("${description}")
endfunction()
