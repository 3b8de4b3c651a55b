# Tests of src/platform/io
list(APPEND TOLVARO_TEST_SOURCES
    tests/platform/io/compact_codes_test.cpp
    tests/platform/io/data_folder_test.cpp
    tests/platform/io/preference_store_test.cpp
    tests/platform/io/web_client_test.cpp
    tests/platform/io/image_decoder_test.cpp
    tests/platform/io/save_writer_test.cpp
    tests/platform/io/regular_file_test.cpp
    tests/platform/io/vorbis_clip_test.cpp
    tests/support/local_http_server.cpp
)
