# Script bundles: one ES5 file per entry, built by script/build.js with the npm
# packages pinned in script/package-lock.json (installed by `npm ci`, here or by
# tools/setup.sh).
find_program(KLV_NODE node REQUIRED)
find_program(KLV_NPM npm REQUIRED)

set(KLV_SCRIPT_DIR "${CMAKE_SOURCE_DIR}/script")
set(klv_script_packages_stamp "${KLV_SCRIPT_DIR}/node_modules/.package-lock.json")

add_custom_command(
    OUTPUT "${klv_script_packages_stamp}"
    COMMAND "${KLV_NPM}" ci --no-audit --no-fund --loglevel=error
    WORKING_DIRECTORY "${KLV_SCRIPT_DIR}"
    DEPENDS "${KLV_SCRIPT_DIR}/package.json" "${KLV_SCRIPT_DIR}/package-lock.json"
    COMMENT "Installing the script packages")
add_custom_target(klv_script_packages DEPENDS "${klv_script_packages_stamp}")

# klv_add_script_bundle(<target> <entry, relative to script/> <output file> [<global>])
# publishes the entry's exports as the script global <global>.
function(klv_add_script_bundle target entry output)
    get_filename_component(entry_dir "${KLV_SCRIPT_DIR}/${entry}" DIRECTORY)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${KLV_SCRIPT_DIR}/src/*.js"
        "${entry_dir}/*.js")

    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${KLV_NODE}" build.js "${entry}" "${output}" ${ARGN}
        WORKING_DIRECTORY "${KLV_SCRIPT_DIR}"
        DEPENDS "${KLV_SCRIPT_DIR}/build.js" "${klv_script_packages_stamp}" ${sources}
        COMMENT "Bundling script ${entry}")
    add_custom_target(${target} ALL DEPENDS "${output}")
    add_dependencies(${target} klv_script_packages)
endfunction()
