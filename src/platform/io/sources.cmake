# Sources of src/platform/io
list(APPEND TOLVARO_SOURCES
    src/platform/io/base64_url.cpp
    src/platform/io/config.cpp
    src/platform/io/crc32.cpp
    src/platform/io/range_coder.cpp
    src/platform/io/data_folder.cpp
    src/platform/io/file_preference_storage.cpp
    src/platform/io/memory_preference_storage.cpp
    src/platform/io/preference_store.cpp
    src/platform/io/save_writer.cpp
    src/platform/io/regular_file.cpp
    src/platform/io/curl_web_client.cpp
    src/platform/io/scripted_web_client.cpp
    src/platform/io/web_client.cpp
    src/platform/io/web_request.cpp
)
