# Sources of src/platform/engine
list(APPEND TOLVARO_SOURCES
    src/platform/engine/engine.cpp
    src/platform/engine/platform_components.cpp
    src/platform/engine/scene_loader.cpp
)
