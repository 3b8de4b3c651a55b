# Tests of src/platform/physics
list(APPEND TOLVARO_TEST_SOURCES
    tests/platform/physics/collider_picker_test.cpp
    tests/platform/physics/physics_test_scene.cpp
    tests/platform/physics/physics_world_test.cpp
)
