#!/usr/bin/env bash
# Installs what building and testing the browser version needs: the WebAssembly compiler, the
# Ogg Vorbis encoder for its sounds and the stb decoder for them, brotli for the precompressed
# copies, a browser for the end-to-end test, Node's test driver (pinned in package-lock.json),
# and the Debian source packages of the libraries the game links, which the web build compiles
# itself.
# Does nothing that is already done.
#
#   scripts/setup-web.sh [SOURCE_FOLDER]    (default: build-web/deps/src)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sources="${1:-$root/build-web/deps/src}"

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    sudo=(false)
fi
export DEBIAN_FRONTEND=noninteractive

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

packages=(emscripten chromium dpkg-dev python3 cmake make vorbis-tools libstb-dev brotli)
missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
# Any Node with npm will do; Debian's npm only when there is none.
command -v npm >/dev/null 2>&1 || missing+=(npm)

updated=0
apt_update() {
    if [ "$updated" -eq 0 ]; then
        "${sudo[@]}" apt-get update -qq
        updated=1
    fi
}

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt_update
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The libraries' sources, as Debian patches them: SDL2, SDL2_image and Box2D.
source_packages=(libsdl2 libsdl2-image box2d)
need_sources=()
for p in "${source_packages[@]}"; do
    [ -f "$sources/$p.stamp" ] || need_sources+=("$p")
done
if [ ${#need_sources[@]} -gt 0 ]; then
    # Source entries mirror the binary ones the machine already has.
    if ! grep -rqs '^deb-src\|^Types:.*deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        echo "Enabling Debian source packages"
        list=/etc/apt/sources.list.d/tolvaro-sources.sources
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] && [ "$f" != "$list" ] || continue
            sed -n 's/^Types:.*\bdeb\b.*$/Types: deb-src/;p' "$f"
            echo
        done | "${sudo[@]}" tee "$list" >/dev/null
        if [ -f /etc/apt/sources.list ]; then
            sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list |
                "${sudo[@]}" tee /etc/apt/sources.list.d/tolvaro-sources.list >/dev/null
        fi
        updated=0
    fi
    apt_update
    mkdir -p "$sources"
    for p in "${need_sources[@]}"; do
        echo "Fetching the source of $p"
        work="$sources/$p.tmp"
        rm -rf "$work"
        mkdir -p "$work"
        # The download lands in a folder of ours, which apt's own sandbox user may not write.
        (cd "$work" && apt-get source -qq -o APT::Sandbox::User=root "$p" >/dev/null)
        tree="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
        [ -n "$tree" ] || { echo "apt-get source $p unpacked nothing" >&2; exit 1; }
        rm -rf "${sources:?}/$p"
        mv "$tree" "$sources/$p"
        rm -rf "$work"
        touch "$sources/$p.stamp"
    done
fi

# The test driver, exactly as locked.
if [ ! -f "$root/node_modules/.package-lock.json" ] ||
    ! cmp -s "$root/package-lock.json" "$root/node_modules/.tolvaro-lock"; then
    echo "Installing the test driver from package-lock.json"
    (cd "$root" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$root/package-lock.json" "$root/node_modules/.tolvaro-lock"
fi
