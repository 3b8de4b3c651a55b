#!/usr/bin/env bash
# The bot plays one simulated hour headless (SOAK_FRAMES frames, default 216000) through game
# overs, revives, play again, scene reloads and shop purchases; prints how memory and object
# counts grew per hour and every error and warning line, and writes the same to
# <build>/soak/report.txt. Fails when memory or objects grow or an unexpected line shows up.
#
#   scripts/soak.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
mkdir -p "$build/soak"
TOLVARO_SOAK_FRAMES=${SOAK_FRAMES:-216000} TOLVARO_SOAK_REPORT="$build/soak/report.txt" \
    "$build/tolvaro_tests" --gtest_also_run_disabled_tests \
    --gtest_filter='SoakTest.DISABLED_*' --gtest_brief=1
