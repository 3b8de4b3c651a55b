# Sources of src/gameplay
list(APPEND TOLVARO_SOURCES
    src/gameplay/asteroid_warning.cpp
    src/gameplay/background_layer.cpp
    src/gameplay/chase_camera.cpp
    src/gameplay/figure_piece.cpp
    src/gameplay/game_script.cpp
    src/gameplay/game_sound.cpp
    src/gameplay/gameplay_components.cpp
    src/gameplay/ghost.cpp
    src/gameplay/objects.cpp
    src/gameplay/player_script.cpp
    src/gameplay/pulse.cpp
    src/gameplay/quest.cpp
    src/gameplay/ragdoll.cpp
    src/gameplay/ragdoll_reset.cpp
    src/gameplay/revive_clearance.cpp
    src/gameplay/run_mark.cpp
    src/gameplay/run_replay.cpp
    src/gameplay/run_tracker.cpp
    src/gameplay/tiled_strip.cpp
)
