# Sources of src/platform/audio
list(APPEND TOLVARO_SOURCES
    src/platform/audio/audio_components.cpp
    src/platform/audio/audio_source.cpp
    src/platform/audio/audio_system.cpp
    src/platform/audio/mixer.cpp
)
