#!/usr/bin/env bash
# Runs every benchmark, then the ones that need a process of their own (memory after 1 and
# 100 runs, the start to the first frame shown in a window, a whole headless run), and writes
# one report: <build>/bench/report.json (with every benchmark's figures) and a table with the
# goals beside the figures, <build>/bench/report.md, printed at the end. BENCH_FILTER limits the
# benchmarks run in the first process.
#
# Windows are measured on a display of their own, Xvfb at 1280x720 (started here), with SDL's
# software renderer; without Xvfb the current display is used, and without one those rows
# read n/a.
#
#   scripts/bench.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ -z "${TOLVARO_BENCH_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    export TOLVARO_BENCH_DISPLAY=xvfb
    exec xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" bash "$0" "$@"
fi
out="$build/bench"
mkdir -p "$out"
filter=(--benchmark_filter="${BENCH_FILTER:--BM_MemoryAfterRuns}")
"$build/tolvaro_bench" --benchmark_out="$out/benchmarks.json" --benchmark_out_format=json \
    "${filter[@]}" | tee "$out/benchmarks.txt"
python3 scripts/bench_report.py "$build" "$out"
