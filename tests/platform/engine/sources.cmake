# Tests of src/platform/engine
list(APPEND TOLVARO_TEST_SOURCES
    tests/platform/engine/engine_pause_test.cpp
    tests/platform/engine/scene_loader_test.cpp
)
