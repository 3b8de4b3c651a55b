# Tests of src/state
list(APPEND TOLVARO_TEST_SOURCES
    tests/state/calendar_test.cpp
    tests/state/character_skins_test.cpp
    tests/state/run_code_test.cpp
    tests/state/run_history_test.cpp
)
