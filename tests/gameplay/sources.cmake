# Tests of src/gameplay
list(APPEND TOLVARO_TEST_SOURCES
    tests/gameplay/background_test.cpp
    tests/gameplay/play_scene_test.cpp
)
