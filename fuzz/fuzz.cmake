# Fuzz targets for every parser of outside or authored input. In a build configured with
# -DTOLVARO_FUZZ=ON (clang) they are libFuzzer programs; otherwise each replays its committed
# corpus as a test.
set(TOLVARO_FUZZ_TARGETS scene input_script preferences config image banner game_services)
foreach(name ${TOLVARO_FUZZ_TARGETS})
    if(TOLVARO_FUZZ)
        add_executable(fuzz_${name} fuzz/fuzz_${name}.cpp)
        target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    else()
        add_executable(fuzz_${name} fuzz/fuzz_${name}.cpp fuzz/replay_main.cpp)
        if(TOLVARO_TESTS)
            add_test(NAME fuzz_corpus_${name}
                     COMMAND fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
        endif()
    endif()
    target_link_libraries(fuzz_${name} PRIVATE tolvaro_game)
    target_compile_options(fuzz_${name} PRIVATE ${TOLVARO_WARNINGS})
endforeach()
# Every corpus replay as one target: the quick sanitizer run builds just these and the tests.
if(NOT TOLVARO_FUZZ)
    list(TRANSFORM TOLVARO_FUZZ_TARGETS PREPEND fuzz_ OUTPUT_VARIABLE TOLVARO_FUZZ_REPLAYS)
    add_custom_target(tolvaro_fuzz_replays)
    add_dependencies(tolvaro_fuzz_replays ${TOLVARO_FUZZ_REPLAYS})
endif()
