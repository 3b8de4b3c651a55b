#!/usr/bin/env bash
# Starts the game in a window; without a display, says so and lets the bot play one run headless.
set -euo pipefail
build=${1:-build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: the bot plays a short headless demo instead."
    dump=$(mktemp)
    data=$(mktemp -d)
    "$build/tolvaro" --headless --scene Main --bot --frames 3600 --data-dir "$data" --dump "$dump" 2>/dev/null
    python3 - "$dump" <<'PY' || cat "$dump"
import json, sys
d = json.load(open(sys.argv[1]))
g = d["General"]
best = max(g["HighScore"], g["LastScore"])
print(f"The bot swung {best} m in its best run of the minute it played ({g['TotalCoinsCollected']} coins banked).")
PY
    rm -rf "$dump" "$data"
    exit 0
fi
exec "$build/tolvaro"
