# Sources of src/state
list(APPEND TOLVARO_SOURCES
    src/state/character_skins.cpp
    src/state/decimal.cpp
    src/state/general.cpp
    src/state/gpgs_ids.cpp
    src/state/leaderboard_best.cpp
    src/state/scene_lookup.cpp
)
