# Sources of src/platform/resources
list(APPEND TOLVARO_SOURCES
    src/platform/resources/image_decode_job.cpp
    src/platform/resources/image_decoder.cpp
    src/platform/resources/resource_store.cpp
    src/platform/resources/vorbis_decoder.cpp
)
