#!/usr/bin/env bash
# Renders the pictures the program shows from their SVG sources, once, when a
# source changes; the PNG files are committed. Decoding a PNG costs a small
# part of what the SVG engine costs at every start, and Qt for Windows is
# built without it.
#
#   resources/icons/png/NAME.png, NAME@2x.png   16 and 32 pixels (buttons, tabs)
#   resources/icons/png/app-N.png                the program's icon, N pixels (256 only for the .ico)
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
