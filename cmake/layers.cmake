# The code in layers, one static library each, bottom first: a layer sees only its own folders
# and those of the layers below it that it names. Each library's include root holds links to
# just its own folders, so an include that runs back up does not compile, and a call that does
# not link.
#
#   tolvaro_layer(NAME FOLDERS folder... [DEPENDS layer...]): the library tolvaro_NAME of the
#   sources the folders' sources.cmake list (folders under src/).
function(tolvaro_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 L "" "" "FOLDERS;DEPENDS")
    set(root "${CMAKE_BINARY_DIR}/layers/${name}")
    set(TOLVARO_SOURCES)
    foreach(folder IN LISTS L_FOLDERS)
        include("${CMAKE_SOURCE_DIR}/src/${folder}/sources.cmake")
        cmake_path(GET folder PARENT_PATH parent)
        file(MAKE_DIRECTORY "${root}/${parent}")
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
    endforeach()
    add_library(tolvaro_${name} STATIC ${TOLVARO_SOURCES})
    target_include_directories(tolvaro_${name} PUBLIC "${root}")
    target_compile_options(tolvaro_${name} PRIVATE ${TOLVARO_WARNINGS})
    list(TRANSFORM L_DEPENDS PREPEND tolvaro_)
    target_link_libraries(tolvaro_${name} PUBLIC ${L_DEPENDS})
    if(DEFINED TOLVARO_APP_SOURCES)
        set(TOLVARO_APP_SOURCES ${TOLVARO_APP_SOURCES} PARENT_SCOPE)
    endif()
endfunction()
