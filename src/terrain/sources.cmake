# Sources of src/terrain
list(APPEND TOLVARO_SOURCES
    src/terrain/mesh_piece.cpp
    src/terrain/prefab_manager.cpp
    src/terrain/prefab_pool.cpp
    src/terrain/prefab_rule.cpp
    src/terrain/terrain_components.cpp
    src/terrain/terrain_displayer.cpp
    src/terrain/terrain_manager.cpp
    src/terrain/terrain_piece.cpp
    src/terrain/terrain_pool.cpp
    src/terrain/terrain_rule.cpp
    src/terrain/transform_helpers.cpp
    src/terrain/vertex_generator.cpp
)
