# Tests of src/platform/core
list(APPEND TOLVARO_TEST_SOURCES
    tests/platform/core/change_mark_test.cpp
    tests/platform/core/json_value_test.cpp
    tests/platform/core/routine_test.cpp
    tests/platform/core/same_math_test.cpp
    tests/platform/core/scene_session_test.cpp
    tests/platform/core/scene_test.cpp
    tests/platform/core/tween_system_test.cpp
)
