# Runs the data generator into WORK and checks that every file of Data/, icons/ and web-icons/
# matches REFERENCE (a folder holding all three) byte for byte (REFERENCE defaults to a second
# run).
#   cmake -DGENERATOR=... -DWORK=... [-DREFERENCE=<build folder>] -P CompareRuns.cmake

file(REMOVE_RECURSE "${WORK}")

function(run_generator dir)
    execute_process(COMMAND "${GENERATOR}" "${dir}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "generator failed (${rc}) writing ${dir}")
    endif()
endfunction()

run_generator("${WORK}/a")
if(NOT REFERENCE)
    run_generator("${WORK}/b")
    set(REFERENCE "${WORK}/b")
endif()

set(total 0)
foreach(folder Data icons web-icons)
    if(NOT IS_DIRECTORY "${REFERENCE}/${folder}")
        message(FATAL_ERROR "no reference folder ${REFERENCE}/${folder}")
    endif()
    file(GLOB_RECURSE fresh RELATIVE "${WORK}/a/${folder}" "${WORK}/a/${folder}/*")
    file(GLOB_RECURSE reference RELATIVE "${REFERENCE}/${folder}" "${REFERENCE}/${folder}/*")
    list(SORT fresh)
    list(SORT reference)
    if(NOT fresh STREQUAL reference)
        message(FATAL_ERROR
                "${folder}: file lists differ:\n  fresh: ${fresh}\n  reference: ${reference}")
    endif()
    list(LENGTH fresh count)
    if(count EQUAL 0)
        message(FATAL_ERROR "the generator wrote no files into ${folder}")
    endif()
    math(EXPR total "${total} + ${count}")

    set(mismatches "")
    foreach(name IN LISTS fresh)
        file(SHA256 "${WORK}/a/${folder}/${name}" a)
        file(SHA256 "${REFERENCE}/${folder}/${name}" b)
        if(NOT a STREQUAL b)
            list(APPEND mismatches "${folder}/${name}")
        endif()
    endforeach()
    if(mismatches)
        message(FATAL_ERROR "files differ between runs: ${mismatches}")
    endif()
endforeach()
message(STATUS "${total} files identical")
file(REMOVE_RECURSE "${WORK}")
