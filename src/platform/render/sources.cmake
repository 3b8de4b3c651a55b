# Sources of src/platform/render
list(APPEND TOLVARO_SOURCES
    src/platform/render/camera.cpp
    src/platform/render/canvas.cpp
    src/platform/render/render_components.cpp
)
