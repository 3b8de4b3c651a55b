#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer (the
# asset tools run at build time under them too), runs the whole test suite, a ten-minute
# headless bot run and, where xvfb-run exists, a short windowed run on a virtual display.
# Any sanitizer report fails the run. Leaks inside outside libraries (SDL's D-Bus connection,
# GL drivers, fontconfig) are suppressed by tools/sanitizer/lsan.supp; ours never are.
#
#   scripts/sanitize.sh [build folder, default build-asan]
#
# SANITIZE_QUICK=1 is the lighter run CI makes: an -O1 build of just the test programs (the
# suite and the fuzz targets' corpus replays), every test, and no bot or windowed run.
# SANITIZE_TESTS=REGEX runs only the tests it matches.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-asan}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
quick=${SANITIZE_QUICK:-0}
subset=${SANITIZE_TESTS:-}
# The quick preset's line tables are enough for a report's stack; its -O1 halves the compile
# time of -O2 -g.
preset=sanitize
[ "$quick" = 1 ] && preset=sanitize-quick

export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tools/sanitizer/lsan.supp"

started=$(date +%s)
stage_start=$started
stages=()
stage_done() {
    local now
    now=$(date +%s)
    stages+=("$(printf '%-28s %5d s' "$1" $((now - stage_start)))")
    stage_start=$now
}

# Lines the sanitizers print; any of them in a run's output fails it.
reports='ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer'

cmake --preset "$preset" -B "$build" >/dev/null
if [ "$quick" = 1 ]; then
    cmake --build "$build" -j "$jobs" --target tolvaro_tests tolvaro_fuzz_replays
else
    cmake --build "$build" -j "$jobs"
fi
stage_done "build"

(cd "$build" && ctest --output-on-failure -j "$jobs" ${subset:+-R "$subset"})
stage_done "tests${subset:+ ($subset)}"

# One run of the game in a fresh data folder: sanitize_run NAME WHAT ARGS...; the log is
# <build>/sanitize-NAME.log, and a failure or any sanitizer line in it ends the script.
sanitize_run() {
    local name=$1 what=$2
    shift 2
    local data log status=0
    data=$(mktemp -d)
    log="$build/sanitize-$name.log"
    "$@" --data-dir "$data" >"$log" 2>&1 || status=$?
    rm -rf "$data"
    if [ "$status" -ne 0 ] || grep -Eq "$reports" "$log"; then
        echo "sanitize: the $what failed (exit $status), see $log" >&2
        grep -E -A20 "$reports|leak of" "$log" | head -60 >&2 || true
        exit 1
    fi
    stage_done "$what"
}

if [ -z "$subset" ] && [ "$quick" != 1 ]; then
    sanitize_run bot "headless bot run, 36000 frames" \
        "$build/tolvaro" --headless --scene Main --bot --frames 36000

    if command -v xvfb-run >/dev/null && [ "${SANITIZE_WINDOW:-1}" != 0 ]; then
        # A GL driver unloaded before the leak check leaves its never-freed state with no
        # library name to suppress by: keep the drivers loaded to the end. gcc's runtime is a
        # shared library and has to come first.
        preload=""
        runtime=$(ldd "$build/tolvaro" | awk '/libasan/ {print $3}')
        [ -n "$runtime" ] && preload=$runtime
        for lib in /usr/lib/*/libGLX_mesa.so.0 /usr/lib/*/dri/swrast_dri.so; do
            [ -e "$lib" ] && preload="$preload $lib"
        done
        sanitize_run window "windowed run, 600 frames" \
            timeout 300 xvfb-run -a -s "-screen 0 1280x720x24" \
            env LD_PRELOAD="$preload" "$build/tolvaro" --scene Main --bot --frames 600
    fi
fi

echo "sanitize: clean"
printf '  %s\n' "${stages[@]}"
echo "  total                        $(( $(date +%s) - started )) s"
