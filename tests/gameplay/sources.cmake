# Tests of src/gameplay
list(APPEND TOLVARO_TEST_SOURCES
    tests/gameplay/asteroid_warning_test.cpp
    tests/gameplay/background_test.cpp
    tests/gameplay/bot_test.cpp
    tests/gameplay/course_test.cpp
    tests/gameplay/damage_test.cpp
    tests/gameplay/game_over_test.cpp
    tests/gameplay/keys_only_test.cpp
    tests/gameplay/ghost_test.cpp
    tests/gameplay/level_test.cpp
    tests/gameplay/milestones_test.cpp
    tests/gameplay/pause_test.cpp
    tests/gameplay/pickups_test.cpp
    tests/gameplay/play_scene_fixture.cpp
    tests/gameplay/play_scene_test.cpp
    tests/gameplay/play_screenshots_test.cpp
    tests/gameplay/player_controller_test.cpp
)
