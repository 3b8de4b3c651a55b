# Tests of src/platform/input
list(APPEND TOLVARO_TEST_SOURCES
    tests/platform/input/focus_navigator_test.cpp
    tests/platform/input/input_script_test.cpp
)
