#!/usr/bin/env python3
"""Makes the browser version's site folder from the game's build and the page's files.

The page's script and style go inside index.html (on a slow line every request costs a round
trip); every game file gets its content's hash in its name (tolvaro.3f2a1c0d9e.wasm), so a
server may let browsers keep it for good; index.html, sw.js, settings.json and the manifest keep
their names. The service worker caches this version's files for playing offline. Beside each
compressible file go a .gz and, where Debian's brotli is installed, a .br copy for servers that
send those as they are. PNG icons are drawn here, pixel by pixel. Prints the download sizes.

    package_site.py --game OUT --page WEB --site SITE --settings FILE
"""

import argparse
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

# What the page downloads while its bar fills, by role.
GAME_FILES = {"js": "tolvaro.js", "wasm": "tolvaro.wasm", "data": "tolvaro.data"}
COMPRESSED_TYPES = (".html", ".js", ".css", ".json", ".webmanifest", ".svg", ".wasm", ".data")

# The icon: the game's rope hanging from the ceiling, its swinger and a coin, on palette ink.
ICON_ROWS = [
    "cccccccccccccccc",
    "cccccccccccccccc",
    "....w...........",
    "....w...........",
    "....w...........",
    "....w...........",
    "....w...........",
    "....w...........",
    "....w...........",
    ".....ooo........",
    ".....ooo...yy...",
    ".....ooo...yy...",
    "......o.........",
    "......o.........",
    "................",
    "................",
]
ICON_COLOURS = {
    ".": (0x18, 0x14, 0x25),
    "c": (0x5A, 0x69, 0x88),
    "w": (0xFF, 0xFF, 0xFF),
    "o": (0xFE, 0xAE, 0x34),
    "y": (0xFE, 0xE7, 0x61),
}


def png(width, height, pixel):
    """A PNG of opaque RGB pixels, pixel(x, y) giving each one."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def icon(size, art_scale):
    """The icon art blown up `art_scale` times, centred on ink: the middle fifth stays clear of
    the masks a phone cuts maskable icons with."""
    art = len(ICON_ROWS) * art_scale
    inset = (size - art) // 2

    def pixel(x, y):
        ax, ay = x - inset, y - inset
        if 0 <= ay < art:
            row = ICON_ROWS[ay // art_scale]
            if 0 <= ax < art:
                return ICON_COLOURS[row[ax // art_scale]]
            # The ceiling runs on to the icon's edges.
            if row[0] == "c":
                return ICON_COLOURS["c"]
        return ICON_COLOURS["."]

    return png(size, size, pixel)


def content_hash(data):
    return hashlib.sha256(data).hexdigest()[:10]


def versioned(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{content_hash(data)}{ext}"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="folder of tolvaro.js, .wasm and .data")
    parser.add_argument("--page", required=True, help="folder of the page's own files (web/)")
    parser.add_argument("--site", required=True, help="the site folder to make")
    parser.add_argument("--settings", required=True, help="the site's settings.json")
    args = parser.parse_args()

    out = {}  # site name -> bytes

    game = {}
    for role, name in GAME_FILES.items():
        data = read(os.path.join(args.game, name))
        site_name = versioned(name, data)
        out[site_name] = data
        game[role] = {"url": site_name, "bytes": len(data)}

    out["icon.svg"] = read(os.path.join(args.page, "icon.svg"))
    out["icon-192.png"] = icon(192, 7)
    out["icon-512.png"] = icon(512, 19)
    out["apple-touch-icon.png"] = icon(180, 8)
    out["manifest.webmanifest"] = read(os.path.join(args.page, "manifest.webmanifest"))
    settings = read(args.settings)
    json.loads(settings)  # a broken file fails the build, not the page
    out["settings.json"] = settings

    version = content_hash(b"".join(name.encode() + content_hash(data).encode()
                                    for name, data in sorted(out.items())))
    site = {"version": version, "files": game}
    index = read(os.path.join(args.page, "index.html")).decode()
    inlined = {
        "@PAGE_CSS@": read(os.path.join(args.page, "page.css")).decode().strip(),
        "@PAGE_JS@": read(os.path.join(args.page, "page.js")).decode().strip(),
        "@SITE@": json.dumps(site, separators=(",", ":")),
    }
    for key, value in inlined.items():
        if key not in index:
            sys.exit(f"index.html has no {key}")
        index = index.replace(key, value)
    out["index.html"] = index.encode()

    cached = ["./"] + sorted(out)
    worker = read(os.path.join(args.page, "sw.js")).decode()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(cached))
    out["sw.js"] = worker.encode()

    if os.path.isdir(args.site):
        shutil.rmtree(args.site)
    os.makedirs(args.site)
    brotli = shutil.which("brotli")
    rows = []
    for name, data in sorted(out.items()):
        path = os.path.join(args.site, name)
        with open(path, "wb") as f:
            f.write(data)
        gz = None
        if name.endswith(COMPRESSED_TYPES):
            gz = gzip.compress(data, 9, mtime=0)
            with open(path + ".gz", "wb") as f:
                f.write(gz)
            if brotli:
                subprocess.run([brotli, "--best", "--force", "--output=" + path + ".br", path],
                               check=True)
        rows.append((name, len(data), len(gz) if gz is not None else len(data)))

    # What a first visit downloads: everything but the service worker's own copy of the page.
    print(f"{'file':<34} {'bytes':>10} {'gzipped':>10}")
    for name, size, gz in rows:
        print(f"{name:<34} {size:>10} {gz:>10}")
    print(f"{'total':<34} {sum(r[1] for r in rows):>10} {sum(r[2] for r in rows):>10}")


if __name__ == "__main__":
    main()
