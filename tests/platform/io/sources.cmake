# Tests of src/platform/io
list(APPEND TOLVARO_TEST_SOURCES
    tests/platform/io/data_folder_test.cpp
    tests/platform/io/preference_store_test.cpp
)
