# Fault injection and soak runs of the whole game: kills, failing and damaged storage,
# misbehaving servers, long bot sessions.
list(APPEND TOLVARO_TEST_SOURCES
    tests/reliability/bot_session.cpp
    tests/reliability/child_process.cpp
    tests/reliability/network_fault_test.cpp
    tests/reliability/recording_web_client.cpp
    tests/reliability/save_kill_test.cpp
    tests/reliability/soak_run.cpp
    tests/reliability/soak_test.cpp
    tests/reliability/storage_fault_test.cpp
)
