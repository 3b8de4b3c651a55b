#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (ASan and UBSan on) and runs each one for
# FUZZ_SECONDS seconds (default 600), FUZZ_JOBS of them at a time (default: as many as there are
# cores, at most all of them). Inputs that find something new go to <build>/corpus/<target>;
# crashes, leaks and hangs to <build>/artifacts/<target>/. The committed seeds in fuzz/corpus are
# only read. Exit status 1 when any target found a fault.
#
#   scripts/fuzz.sh [build folder, default build-fuzz]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-600}
cores=$(nproc 2>/dev/null || echo 2)

# The target list is the one the build knows.
targets=$(sed -n 's/^set(TOLVARO_FUZZ_TARGETS \(.*\))$/\1/p' fuzz/fuzz.cmake)
[ -n "$targets" ] || { echo "no fuzz targets found in fuzz/fuzz.cmake" >&2; exit 2; }
count=$(wc -w <<<"$targets")
jobs=${FUZZ_JOBS:-$((cores < count ? cores : count))}

# clang and its libFuzzer runtime, from Debian's packages like everything else the build needs.
missing=()
for p in clang libclang-rt-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
fi

start=$(date +%s)
cmake --preset fuzz -B "$build" >/dev/null
build_targets=()
for t in $targets; do build_targets+=("fuzz_$t"); done
cmake --build "$build" -j "$cores" --target "${build_targets[@]}"
echo "fuzz: built in $(( $(date +%s) - start )) s; $count targets, ${seconds} s each, $jobs at a time"

mkdir -p "$build/logs"
run_one() {
    local t=$1
    rm -rf "$build/artifacts/$t"
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
    # -rss_limit_mb: a decoder asked for a huge picture must refuse it, not try.
    "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
        "$build/corpus/$t" "fuzz/corpus/$t" >"$build/logs/$t.log" 2>&1
    echo $? >"$build/logs/$t.status"
}

running=0
for t in $targets; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

failed=0
printf '%-14s %10s %8s %8s  %s\n' target runs cover found result
for t in $targets; do
    status=$(cat "$build/logs/$t.status" 2>/dev/null || echo "?")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$build/logs/$t.log" | tail -1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
    corpus=$(find "$build/corpus/$t" -type f | wc -l)
    artifacts=$(find "$build/artifacts/$t" -type f | wc -l)
    if [ "$status" = 0 ] && [ "$artifacts" = 0 ]; then
        result=clean
    else
        result="FOUND (exit $status, see $build/logs/$t.log and $build/artifacts/$t/)"
        failed=1
    fi
    printf '%-14s %10s %8s %8s  %s\n' "$t" "${runs:-?}" "${cov:-?}" "$corpus" "$result"
done
echo "fuzz: done in $(( $(date +%s) - start )) s"
exit $failed
