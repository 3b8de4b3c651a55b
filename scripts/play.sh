#!/usr/bin/env bash
# Starts the game in a window; without a display, says so and runs a short headless demo.
set -euo pipefail
build=${1:-build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running a short headless demo instead."
    dump=$(mktemp)
    "$build/tolvaro" --headless --scene Main --frames 600 --data-dir "$(mktemp -d)" --dump "$dump"
    python3 - "$dump" <<'PY' 2>/dev/null || cat "$dump"
import json, sys
d = json.load(open(sys.argv[1]))
print(f"Demo finished after {d['frames']} frames in scene {d['scene']}; best distance {d['General']['HighScore']} m.")
PY
    rm -f "$dump"
    exit 0
fi
exec "$build/tolvaro"
