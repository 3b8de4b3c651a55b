# Tests of src/menus
list(APPEND TOLVARO_TEST_SOURCES
    tests/menus/intro_and_shop_test.cpp
)
