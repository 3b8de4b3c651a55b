# Tests of src/terrain
list(APPEND TOLVARO_TEST_SOURCES
    tests/terrain/terrain_test_scene.cpp
    tests/terrain/terrain_manager_test.cpp
    tests/terrain/terrain_displayer_test.cpp
    tests/terrain/mesh_piece_test.cpp
    tests/terrain/prefab_manager_test.cpp
    tests/terrain/vertex_generator_test.cpp
)
