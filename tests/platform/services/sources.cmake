# Tests of src/platform/services
list(APPEND TOLVARO_TEST_SOURCES
    tests/platform/services/ad_service_test.cpp
    tests/platform/services/device_test.cpp
    tests/platform/services/game_services_test.cpp
    tests/platform/services/leaderboard_screen_test.cpp
    tests/platform/services/notice_screen_test.cpp
    tests/platform/services/overlay_screen_test.cpp
    tests/platform/services/rate_dialog_screen_test.cpp
    tests/platform/services/rate_dialog_test.cpp
    tests/platform/services/render_screen_test.cpp
    tests/platform/services/service_screen_scene.cpp
    tests/platform/services/services_test.cpp
    tests/platform/services/share_bridge_test.cpp
    tests/platform/services/social_network_test.cpp
    tests/platform/services/url_opener_test.cpp
    tests/platform/services/video_card_screen_test.cpp
)
