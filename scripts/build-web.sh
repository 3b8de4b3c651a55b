#!/usr/bin/env bash
# Builds the browser version into BUILD_FOLDER/site, a folder any static web server can serve:
# the libraries from the sources setup-web.sh put in BUILD_FOLDER/deps/src, the game and its
# page. Ends with the download sizes.
#
#   scripts/build-web.sh BUILD_FOLDER ASSETS_FOLDER
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$1"
build="$(cd "$1" && pwd)"
assets="$(cd "$2" && pwd)"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Emscripten's optimiser finds Debian's acorn only through here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
emcmake cmake -S "$root/web" -B "$build/cmake" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DTOLVARO_WEB_SOURCES="$build/deps/src" -DTOLVARO_WEB_ASSETS="$assets" \
    -DTOLVARO_WEB_SITE="$build/site" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build/cmake" -j "$jobs"

# What a phone downloads, as sent plain and compressed.
total=0
total_gz=0
printf '%-24s %10s %10s\n' "file" "bytes" "gzipped"
for f in "$build/site"/*; do
    [ -f "$f" ] || continue
    size=$(wc -c <"$f")
    gz=$(gzip -9 -c "$f" | wc -c)
    total=$((total + size))
    total_gz=$((total_gz + gz))
    printf '%-24s %10d %10d\n' "$(basename "$f")" "$size" "$gz"
done
printf '%-24s %10d %10d\n' "total" "$total" "$total_gz"
