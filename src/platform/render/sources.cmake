# Sources of src/platform/render
list(APPEND TOLVARO_SOURCES
    src/platform/render/camera.cpp
    src/platform/render/canvas.cpp
    src/platform/render/render_components.cpp
    src/platform/render/animation_state.cpp
    src/platform/render/animator.cpp
    src/platform/render/draw_list.cpp
    src/platform/render/float_range.cpp
    src/platform/render/line_renderer.cpp
    src/platform/render/particle_system.cpp
    src/platform/render/pixel_font.cpp
    src/platform/render/pixel_layout.cpp
    src/platform/render/renderer.cpp
    src/platform/render/row_layout.cpp
    src/platform/render/screen_anchor.cpp
    src/platform/render/sdl_input_source.cpp
    src/platform/render/sprite_renderer.cpp
    src/platform/render/texture_cache.cpp
    src/platform/render/window.cpp
)
