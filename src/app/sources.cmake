# Sources of src/app: everything but main.cpp goes into the library, so tests can drive it.
list(APPEND TOLVARO_SOURCES
    src/app/application.cpp
    src/app/bot.cpp
    src/app/build_info.cpp
    src/app/data_location.cpp
    src/app/game_components.cpp
    src/app/options.cpp
    src/app/quit_signal.cpp
    src/app/state_dump.cpp
    src/app/swing_planner.cpp
    src/app/version_label.cpp
    src/app/windowed_loop.cpp
)
set(TOLVARO_APP_SOURCES
    src/app/main.cpp
)
