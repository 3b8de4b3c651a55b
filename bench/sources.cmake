set(TOLVARO_BENCH_SOURCES
    bench/bench_main.cpp
    bench/core_bench.cpp
    bench/gameplay_bench.cpp
    bench/physics_bench.cpp
    bench/terrain_bench.cpp
    bench/render_bench.cpp
    bench/reliability_bench.cpp
    bench/window_bench.cpp
    bench/world_copy.cpp
    tests/support/local_http_server.cpp
)
# The misbehaving servers of the reliability benchmarks are the tests' own.
set_source_files_properties(bench/reliability_bench.cpp tests/support/local_http_server.cpp
    PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/tests)
