# Sources of src/menus
list(APPEND TOLVARO_SOURCES
    src/menus/menus_components.cpp
)
