set(TOLVARO_BENCH_SOURCES
    bench/bench_main.cpp
    bench/core_bench.cpp
    bench/gameplay_bench.cpp
    bench/physics_bench.cpp
    bench/terrain_bench.cpp
    bench/render_bench.cpp
)
