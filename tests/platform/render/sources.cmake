# Tests of src/platform/render
list(APPEND TOLVARO_TEST_SOURCES
    tests/platform/render/animator_test.cpp
    tests/platform/render/canvas_layout_test.cpp
    tests/platform/render/mesh_renderer_test.cpp
    tests/platform/render/particle_system_test.cpp
    tests/platform/render/pixel_layout_test.cpp
    tests/platform/render/renderer_test.cpp
)
