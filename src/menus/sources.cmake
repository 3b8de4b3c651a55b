# Sources of src/menus
list(APPEND TOLVARO_SOURCES
    src/menus/menus_components.cpp
    src/menus/unlock_script.cpp
)
