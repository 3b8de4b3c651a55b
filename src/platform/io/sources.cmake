# Sources of src/platform/io
list(APPEND TOLVARO_SOURCES
    src/platform/io/data_folder.cpp
    src/platform/io/file_preference_storage.cpp
    src/platform/io/memory_preference_storage.cpp
    src/platform/io/preference_store.cpp
)
