# Sources of src/platform/core
list(APPEND TOLVARO_SOURCES
    src/platform/core/change_mark.cpp
    src/platform/core/component_registry.cpp
    src/platform/core/context.cpp
    src/platform/core/game_object.cpp
    src/platform/core/json_value.cpp
    src/platform/core/log.cpp
    src/platform/core/math.cpp
    src/platform/core/random.cpp
    src/platform/core/routine.cpp
    src/platform/core/same_math.cpp
    src/platform/core/scene.cpp
    src/platform/core/scene_session.cpp
    src/platform/core/tween_system.cpp
    src/platform/core/value.cpp
)
