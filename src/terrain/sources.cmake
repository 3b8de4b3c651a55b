# Sources of src/terrain
list(APPEND TOLVARO_SOURCES
    src/terrain/terrain_components.cpp
)
