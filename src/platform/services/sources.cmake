# Sources of src/platform/services
list(APPEND TOLVARO_SOURCES
)
