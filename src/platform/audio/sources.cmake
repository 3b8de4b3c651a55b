# Sources of src/platform/audio
list(APPEND TOLVARO_SOURCES
    src/platform/audio/audio_components.cpp
)
