# Sources of src/state
list(APPEND TOLVARO_SOURCES
    src/state/calendar.cpp
    src/state/character_skins.cpp
    src/state/daily_course.cpp
    src/state/decimal.cpp
    src/state/general.cpp
    src/state/general_snapshot.cpp
    src/state/gpgs_ids.cpp
    src/state/leaderboard_best.cpp
    src/state/run_code.cpp
    src/state/run_history.cpp
    src/state/scene_lookup.cpp
)
