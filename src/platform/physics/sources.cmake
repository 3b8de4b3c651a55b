# Sources of src/platform/physics
list(APPEND TOLVARO_SOURCES
    src/platform/physics/physics_components.cpp
)
