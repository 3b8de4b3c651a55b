# The program's version and the commit it is built from, for --version, the log and the title.
# The commit is read at every build, not only when CMake configures, and the generated header
# changes only when the commit does, so a new commit recompiles one file.
#
#   tolvaro_build_info(TARGET VERSION ROOT): TARGET compiles src/app/build_info.cpp, VERSION is
#   the project's, ROOT the source tree whose commit is named.

# The desktop's name for the game: its desktop entry, icons, AppStream metainfo and window class.
set(TOLVARO_APP_ID studio.tolvaro.Tolvaro)

set(TOLVARO_COMMIT "" CACHE STRING
    "Commit to name when the sources are not a git checkout (empty: ask git)")

function(tolvaro_build_info target version root)
    set(dir "${CMAKE_BINARY_DIR}/generated")
    set(header "${dir}/tolvaro_build_info.h")
    add_custom_target(${target}_build_info
        COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DVERSION=${version} -DCOMMIT=${TOLVARO_COMMIT}
                -DAPP_ID=${TOLVARO_APP_ID} -DOUT=${header} -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/write_build_info.cmake"
        BYPRODUCTS "${header}"
        COMMENT ""
        VERBATIM)
    add_dependencies(${target} ${target}_build_info)
    target_include_directories(${target} PRIVATE "${dir}")
endfunction()

# The version in the project() call of ROOT's CMakeLists.txt, for builds that are projects of
# their own (the browser's), so that the version stays written once.
function(tolvaro_project_version root out)
    file(READ "${root}/CMakeLists.txt" text)
    if(NOT text MATCHES "project\\(tolvaro VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)")
        message(FATAL_ERROR "no version in the project() call of ${root}/CMakeLists.txt")
    endif()
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
