# Tests of src/app
list(APPEND TOLVARO_TEST_SOURCES
    tests/app/command_line_test.cpp
    tests/app/state_dump_test.cpp
    tests/app/data_location_test.cpp
    tests/app/frame_pacing_test.cpp
    tests/app/run_screenshots_test.cpp
    tests/app/shared_run_test.cpp
    tests/app/swing_planner_test.cpp
    tests/app/version_label_test.cpp
    tests/app/contact_sheet_test.cpp
    tests/app/golden_run_test.cpp
    tests/app/scene_clone_test.cpp
)
