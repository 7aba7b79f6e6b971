# The framework comes from Debian's juce-modules-source. Its audio-thread path allocates in
# two places the plug-in cannot avoid from outside (see juce-patches/), so the build uses
# a copy of the installed modules with those patches applied, and declares the modules
# from that copy the way the package's own JUCEConfig.cmake declares them.

set(KLV_JUCE_VERSION 7.0.5)

find_path(KLV_JUCE_CMAKE_DIR JUCEModuleSupport.cmake
    PATH_SUFFIXES lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake/JUCE-${KLV_JUCE_VERSION} lib/cmake/JUCE-${KLV_JUCE_VERSION}
    REQUIRED)
find_path(KLV_JUCE_INSTALLED_MODULES juce_core/juce_core.h PATH_SUFFIXES share/juce/modules REQUIRED)
find_program(KLV_JUCEAIDE juceaide
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/juce /usr/lib/juce NO_DEFAULT_PATH REQUIRED)
find_program(KLV_PATCH patch REQUIRED)

set(_klv_juce_modules
    juce_analytics juce_audio_basics juce_audio_devices juce_audio_formats juce_audio_plugin_client
    juce_audio_processors juce_audio_utils juce_box2d juce_core juce_cryptography juce_data_structures
    juce_dsp juce_events juce_graphics juce_gui_basics juce_gui_extra juce_opengl juce_osc
    juce_product_unlocking juce_video)

file(GLOB _klv_juce_patches CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/juce-patches/*.patch)
list(SORT _klv_juce_patches)

# Copy and patch again whenever a patch changes.
set(_klv_stamp_text "")
foreach(_patch IN LISTS _klv_juce_patches)
    file(SHA256 ${_patch} _hash)
    string(APPEND _klv_stamp_text "${_hash}\n")
endforeach()

set(KLV_JUCE_MODULES_DIR ${CMAKE_BINARY_DIR}/juce-modules)
set(_klv_stamp ${KLV_JUCE_MODULES_DIR}/.klv-patches)
set(_klv_old_stamp_text "")
if(EXISTS ${_klv_stamp})
    file(READ ${_klv_stamp} _klv_old_stamp_text)
endif()

if(NOT _klv_old_stamp_text STREQUAL _klv_stamp_text)
    file(REMOVE_RECURSE ${KLV_JUCE_MODULES_DIR})
    file(COPY ${KLV_JUCE_INSTALLED_MODULES}/ DESTINATION ${KLV_JUCE_MODULES_DIR})
    foreach(_patch IN LISTS _klv_juce_patches)
        execute_process(COMMAND ${KLV_PATCH} -p1 --forward --quiet -d ${KLV_JUCE_MODULES_DIR} -i ${_patch}
            RESULT_VARIABLE _result)
        if(NOT _result EQUAL 0)
            message(FATAL_ERROR "The framework patch ${_patch} does not apply to JUCE in ${KLV_JUCE_INSTALLED_MODULES}")
        endif()
    endforeach()
    file(WRITE ${_klv_stamp} "${_klv_stamp_text}")
endif()

add_executable(juce::juceaide IMPORTED)
set_target_properties(juce::juceaide PROPERTIES IMPORTED_LOCATION ${KLV_JUCEAIDE})

set(JUCE_MODULES_DIR ${KLV_JUCE_MODULES_DIR} CACHE INTERNAL "The path to JUCE modules")
include(${KLV_JUCE_CMAKE_DIR}/JUCEModuleSupport.cmake)
include(${KLV_JUCE_CMAKE_DIR}/JUCEUtils.cmake)

foreach(_module IN LISTS _klv_juce_modules)
    juce_add_module(${KLV_JUCE_MODULES_DIR}/${_module} ALIAS_NAMESPACE juce)
endforeach()
