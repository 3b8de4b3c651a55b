# Tests of src/state
list(APPEND TOLVARO_TEST_SOURCES
    tests/state/character_skins_test.cpp
)
