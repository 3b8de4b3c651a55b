# Sources of src/platform/input
list(APPEND TOLVARO_SOURCES
    src/platform/input/focus_navigator.cpp
    src/platform/input/input_script.cpp
    src/platform/input/press_dispatcher.cpp
)
