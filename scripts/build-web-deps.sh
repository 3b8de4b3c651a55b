#!/usr/bin/env bash
# Compiles SDL2, SDL2_image and Box2D from Debian's sources (fetched by setup-web.sh) into
# static WebAssembly libraries, once: each library is rebuilt only when its stamp is missing.
#
#   scripts/build-web-deps.sh SOURCE_FOLDER WORK_FOLDER PREFIX
set -euo pipefail

mkdir -p "$2" "$3"
sources="$(cd "$1" && pwd)"
work="$(cd "$2" && pwd)"
prefix="$(cd "$3" && pwd)"
jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)

# One library: configure, build, install into the prefix.
build() {
    local name="$1"
    shift
    local stamp="$prefix/.$name.stamp"
    [ -f "$stamp" ] && return 0
    echo "Compiling $name for the browser (once)"
    rm -rf "$work/$name"
    emcmake cmake -S "$sources/$name" -B "$work/$name" "${generator[@]}" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 ||
        { tail -n 40 "$work/$name.configure.log" >&2; exit 1; }
    cmake --build "$work/$name" -j "$jobs" >"$work/$name.build.log" 2>&1 ||
        { tail -n 40 "$work/$name.build.log" >&2; exit 1; }
    cmake --install "$work/$name" >"$work/$name.install.log" 2>&1 ||
        { tail -n 40 "$work/$name.install.log" >&2; exit 1; }
    touch "$stamp"
}

# Only what the game uses: video, audio, events, joysticks, timers; no threads in the browser.
build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
    -DSDL_HIDAPI=OFF -DSDL_LOCALE=OFF -DSDL_MISC=ON -DSDL_FILESYSTEM=ON -DSDL_CCACHE=OFF \
    -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=ON -DSDL_OFFSCREEN=OFF

# PNG through stb_image, saving through miniz; every other format off.
build libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
