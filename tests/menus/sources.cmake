# Tests of src/menus
list(APPEND TOLVARO_TEST_SOURCES
    tests/menus/banner_test.cpp
    tests/menus/buttons_test.cpp
    tests/menus/desktop_services_test.cpp
    tests/menus/intro_and_shop_test.cpp
    tests/menus/loading_screen_test.cpp
    tests/menus/main_menu_test.cpp
    tests/menus/records_board_test.cpp
    tests/menus/rewarded_ads_test.cpp
    tests/menus/screen_layout_test.cpp
)
