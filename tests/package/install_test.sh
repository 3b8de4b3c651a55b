#!/usr/bin/env bash
# The installed game is whole and owes nothing to the folders it was built from: installs the
# build into a prefix, moves the prefix, hides the source and build folders where the system
# lets a test do so (a mount namespace), and plays a headless bot run with the installed
# program started from /.
#
#   install_test.sh BUILD_FOLDER SOURCE_FOLDER APP_ID [instrumented]
#
# "instrumented" (a sanitizer or fuzzing build, never installed for real) skips the check for
# the build's folders in the program: the sanitizers' own tables name the source files.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
id=$3
instrumented=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
}
mv "$work/first" "$work/moved"
prefix=$work/moved

for file in bin/tolvaro share/tolvaro/config/default.json share/tolvaro/manifest.json \
    share/tolvaro/scenes/Main.json share/tolvaro/scenes/scene_intro.json \
    share/tolvaro/scenes/scene_unlock.json share/tolvaro/fonts/pixel.png \
    share/tolvaro/icons/window.png share/tolvaro/coin.wav \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$id.svg" share/man/man6/tolvaro.6.gz \
    share/doc/tolvaro/copyright share/doc/tolvaro/changelog.gz; do
    [ -f "$prefix/$file" ] || fail "$file is not installed"
done
for size in 16 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x$size/apps/$id.png"
    [ -f "$icon" ] || fail "no ${size}x$size icon"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x$size icon is ${w}x$h"
done

# No folder of this machine's build is written into the program.
if [ "$instrumented" != instrumented ]; then
    for folder in "$source" "$build"; do
        if grep -qaF "$folder" "$prefix/bin/tolvaro"; then
            fail "the program holds the path $folder"
        fi
    done
fi

# The run, from /, with a fresh home; the folders it came from out of sight where possible.
home=$work/home
mkdir -p "$home"
run=(env -i "HOME=$home" "PATH=/usr/bin:/bin")
# A sanitizer build keeps its settings (the leak suppressions of outside libraries).
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!name:-}" ] && run+=("$name=${!name}")
done
run+=("$prefix/bin/tolvaro")
hide=()
if unshare -rm true 2>/dev/null; then
    hide=(unshare -rm sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 &&
        cd / && exec "$@"' hide "$build" "$source")
else
    echo "install test: no mount namespace here; the source and build folders stay in view"
fi
help=$(cd / && "${hide[@]}" "${run[@]}" --help) || fail "--help failed"
grep -qF "Data folder: $prefix/share/tolvaro (installed beside the program)" <<<"$help" ||
    fail "--help names another data folder: $(tail -1 <<<"$help")"
(cd / && "${hide[@]}" "${run[@]}" --headless --scene Main --bot --frames 600 \
    --data-dir "$work/data" --dump "$work/dump.json") >"$work/run.log" 2>&1 || {
    cat "$work/run.log" >&2
    fail "the installed program's run failed"
}
python3 - "$work/dump.json" <<'PY' || fail "the run did not play: $(cat "$work/dump.json")"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["frames"] == 600 and d["scene"] == "Main", d
# The bot's first press started a run, and it swung some way.
assert d["General"]["HoldToStart"] is False, d["General"]
PY
echo "install test: the installed game ran 600 frames from / in $prefix"
