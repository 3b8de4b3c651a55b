# Sources of src/platform/services
list(APPEND TOLVARO_SOURCES
    src/platform/services/android_java_class.cpp
    src/platform/services/android_java_object.cpp
    src/platform/services/headless_rate_dialog_presenter.cpp
    src/platform/services/headless_video_card_presenter.cpp
    src/platform/services/json_state_file.cpp
    src/platform/services/local_ad_service.cpp
    src/platform/services/local_cross_promotion.cpp
    src/platform/services/local_device.cpp
    src/platform/services/local_game_services.cpp
    src/platform/services/local_rate_dialog.cpp
    src/platform/services/local_social_network.cpp
    src/platform/services/main_thread_queue.cpp
    src/platform/services/random_id.cpp
    src/platform/services/scripted_ad_service.cpp
    src/platform/services/scripted_cross_promotion.cpp
    src/platform/services/scripted_device.cpp
    src/platform/services/scripted_game_services.cpp
    src/platform/services/scripted_social_network.cpp
    src/platform/services/sdl_clipboard.cpp
    src/platform/services/services.cpp
    src/platform/services/share_bridge.cpp
    src/platform/services/system_url_opener.cpp
    src/platform/services/url_opener.cpp
)
