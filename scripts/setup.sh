#!/usr/bin/env bash
# Installs from Debian's packages what building and playing Tolvaro needs; with --test, also
# what its tests, benchmarks and checks need (GoogleTest, Google Benchmark, a virtual display,
# the desktop entry's and AppStream's validators). Does nothing when everything is there.
#
#   scripts/setup.sh [--test]
set -euo pipefail

packages=(
    build-essential cmake git
    libsdl2-dev libsdl2-image-dev libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev libstb-dev
)
if [ "${1:-}" = "--test" ]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb desktop-file-utils appstream)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
else
    echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
