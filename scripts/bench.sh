#!/usr/bin/env bash
# Runs every benchmark and times the program's start, then writes one report:
# <build>/bench/report.json (with every benchmark's figures) and a short table,
# <build>/bench/report.md, printed at the end. BENCH_FILTER limits the benchmarks run.
#
#   scripts/bench.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out="$build/bench"
mkdir -p "$out"
filter=()
[ -n "${BENCH_FILTER:-}" ] && filter=(--benchmark_filter="$BENCH_FILTER")
"$build/tolvaro_bench" --benchmark_out="$out/benchmarks.json" --benchmark_out_format=json \
    "${filter[@]}" | tee "$out/benchmarks.txt"
python3 scripts/bench_report.py "$build" "$out"
