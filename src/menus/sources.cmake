# Sources of src/menus
list(APPEND TOLVARO_SOURCES
    src/menus/banner_config.cpp
    src/menus/buttons_script.cpp
    src/menus/custom_banner_script.cpp
    src/menus/daily_choice.cpp
    src/menus/loading_screen.cpp
    src/menus/main_script.cpp
    src/menus/menu_action.cpp
    src/menus/menu_keys.cpp
    src/menus/menus_components.cpp
    src/menus/records_board.cpp
    src/menus/pause_menu.cpp
    src/menus/quit_prompt.cpp
    src/menus/rewarded_ads.cpp
    src/menus/scene_link.cpp
    src/menus/shop_marks.cpp
    src/menus/sound_settings.cpp
    src/menus/unlock_script.cpp
    src/menus/volume_meter.cpp
)
