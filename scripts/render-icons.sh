#!/usr/bin/env bash
# Renders the pictures the program shows from their SVG sources, once, when a
# source changes; the results are committed. The program takes its pictures
# as plain pixels: any image file Qt reads goes through its image-format
# plugins, and the first read loads every one of them with their libraries.
#
#   resources/icons/png/NAME.png, NAME@2x.png   16 and 32 pixels (buttons, tabs)
#   resources/icons/png/app-N.png                the program's icon, N pixels (256 only for the .ico)
#   resources/icons/rgba/…                        the same without the 256, as the program reads them:
#                                                N×N pixels of R, G, B, A bytes, alpha not premultiplied
#   resources/windows/nuvelka.ico                the same for nuvelka.exe
#   data/package/icons/…-N.png                   the desktop's icon theme
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
icons="$root/resources/icons"
out="$icons/png"
mkdir -p "$out"

render() { rsvg-convert --width "$2" --height "$2" --output "$3" "$1"; }

for svg in "$icons"/*.svg; do
    name=$(basename "$svg" .svg)
    [[ $name == app ]] && continue
    render "$svg" 16 "$out/$name.png"
    render "$svg" 32 "$out/$name@2x.png"
done
app_sizes=(16 24 32 48 64 128 256)
for size in "${app_sizes[@]}"; do
    render "$icons/app.svg" "$size" "$out/app-$size.png"
done
for size in 48 64 128; do
    cp "$out/app-$size.png" "$root/data/package/icons/org.nuvelka.Nuvelka-$size.png"
done

# The program's copies: the PNG's pixels as they are (rsvg-convert writes
# 8-bit RGBA, not interlaced).
mkdir -p "$icons/rgba"
rm -f "$icons/rgba"/*.rgba
python3 - "$icons/rgba" "$out"/*.png <<'PY'
import os, struct, sys, zlib

def pixels(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, packed = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 6, 0), path
        elif kind == b"IDAT":
            packed += body
    raw, stride = zlib.decompress(packed), width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            a = row[x - 4] if x >= 4 else 0
            b = previous[x]
            c = previous[x - 4] if x >= 4 else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(row))
        previous = row
    return b"".join(rows)

target = sys.argv[1]
for path in sys.argv[2:]:
    name = os.path.basename(path)[:-len(".png")]
    if name == "app-256":
        continue
    with open(os.path.join(target, name + ".rgba"), "wb") as f:
        f.write(pixels(path))
PY

# An .ico may hold PNG images as they are (Windows Vista and later).
python3 - "$root/resources/windows/nuvelka.ico" "${app_sizes[@]/#/$out/app-}" <<'PY'
import struct, sys
target, sources = sys.argv[1], [s + ".png" for s in sys.argv[2:]]
images = [open(s, "rb").read() for s in sources]
header = struct.pack("<HHH", 0, 1, len(images))
offset = 6 + 16 * len(images)
entries = b""
for data in images:
    width, height = struct.unpack(">II", data[16:24])
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(target, "wb") as f:
    f.write(header + entries + b"".join(images))
PY
