#!/usr/bin/env bash
# Builds the browser version into BUILD_FOLDER/site, a folder any static web server can serve:
# the sounds turned into Ogg Vorbis, the libraries from the sources setup-web.sh put in
# BUILD_FOLDER/deps/src, the game, and the page around it with versioned file names, a service
# worker and precompressed copies (web/package_site.py). Ends with the download sizes.
#
#   scripts/build-web.sh BUILD_FOLDER ASSETS_FOLDER
#
# TOLVARO_WEB_SETTINGS=FILE puts FILE in the site as its settings.json (the site's banner and
# offer-wall servers, say) instead of web/settings.json, which has none.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$1"
build="$(cd "$1" && pwd)"
assets="$(cd "$2" && pwd)"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
# Emscripten's optimiser finds Debian's acorn only through here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# The desktop's generated art as it is, its WAV sounds as Ogg Vorbis (a sixth of the bytes);
# only what changed is made again, and what went away goes here too.
staged="$build/assets"
mkdir -p "$staged"
(cd "$assets" && find . -type f) | while read -r file; do
    file="${file#./}"
    case "$file" in
        *.wav) out="$staged/${file%.wav}.ogg" ;;
        *) out="$staged/$file" ;;
    esac
    [ "$out" -nt "$assets/$file" ] && continue
    mkdir -p "$(dirname "$out")"
    case "$file" in
        *.wav) oggenc --quiet --quality 2 --output "$out" "$assets/$file" ;;
        *) cp -p "$assets/$file" "$out" ;;
    esac
done
(cd "$staged" && find . -type f) | while read -r file; do
    file="${file#./}"
    case "$file" in
        *.ogg) [ -f "$assets/${file%.ogg}.wav" ] || rm -f "$staged/$file" ;;
        *) [ -f "$assets/$file" ] || rm -f "$staged/$file" ;;
    esac
done

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
emcmake cmake -S "$root/web" -B "$build/cmake" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DTOLVARO_WEB_SOURCES="$build/deps/src" -DTOLVARO_WEB_ASSETS="$staged" \
    -DTOLVARO_WEB_OUT="$build/out" >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build/cmake" -j "$jobs"

python3 "$root/web/package_site.py" --game "$build/out" --page "$root/web" --site "$build/site" \
    --settings "${TOLVARO_WEB_SETTINGS:-$root/web/settings.json}"
