# Sources of src/gameplay
list(APPEND TOLVARO_SOURCES
    src/gameplay/background_layer.cpp
    src/gameplay/chase_camera.cpp
    src/gameplay/gameplay_components.cpp
)
