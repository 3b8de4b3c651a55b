# Tests of src/platform/audio
list(APPEND TOLVARO_TEST_SOURCES
    tests/platform/audio/audio_source_test.cpp
    tests/platform/audio/audio_system_test.cpp
    tests/platform/audio/mixer_test.cpp
)
