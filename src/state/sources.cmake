# Sources of src/state
list(APPEND TOLVARO_SOURCES
    src/state/general.cpp
    src/state/gpgs_ids.cpp
)
