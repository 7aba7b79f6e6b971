# Runs the artwork generator twice, each run into a folder of its own, and fails unless
# both runs wrote the same files with the same bytes.
string(REPLACE "," ";" picture_names "${PICTURE_NAMES}")

foreach(run first second)
    set(dir "${WORK_DIR}/${run}")
    file(REMOVE_RECURSE "${dir}")
    foreach(mode pictures skins)
        if(mode STREQUAL "pictures")
            set(what ${picture_names})
        else()
            set(what "${BUNDLE}")
        endif()
        execute_process(
            COMMAND "${GENERATOR}" ${mode} "${STYLE_SHEET}" "${FONT}" "${dir}" "${dir}/${mode}-sheet.png" ${what}
            RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "klv_artwork ${mode} failed in the ${run} run")
        endif()
    endforeach()
endforeach()

file(GLOB written RELATIVE "${WORK_DIR}/first" "${WORK_DIR}/first/*.png")
file(GLOB written_again RELATIVE "${WORK_DIR}/second" "${WORK_DIR}/second/*.png")
if(NOT written STREQUAL written_again)
    message(FATAL_ERROR "the two runs wrote different files")
endif()

foreach(file IN LISTS written)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/first/${file}" "${WORK_DIR}/second/${file}"
        RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "${file} differs between two runs")
    endif()
endforeach()

list(LENGTH written count)
message(STATUS "${count} pictures drawn twice, byte for byte the same")
file(REMOVE_RECURSE "${WORK_DIR}")
