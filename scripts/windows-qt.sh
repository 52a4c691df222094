#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own source package (qt6-base)
# with mingw-w64, once per machine: the smallest Qt the program
# needs, installed into NUVELKA_WINDOWS_QT. Does nothing when that folder
# already holds a finished build. Takes about 35 minutes on 2 cores.
#
#   NUVELKA_WINDOWS_QT  where Qt goes (default ~/.cache/nuvelka/qt-6.4.2-mingw)
#   NUVELKA_JOBS        parallel compile jobs (default: all cores)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${NUVELKA_WINDOWS_QT:-$HOME/.cache/nuvelka/qt-6.4.2-mingw}
jobs=${NUVELKA_JOBS:-$(nproc)}
stamp="$prefix/.nuvelka-complete"

if [[ -f "$stamp" ]]; then
    echo "Qt for Windows is already in $prefix"
    exit 0
fi

"$root/scripts/windows-deps.sh"

"$root/scripts/debian-source.sh"

work="$prefix.build"
mkdir -p "$work"
cd "$work"
if ! compgen -G "qt6-base-*/" >/dev/null; then
    apt-get source -qq qt6-base
fi
base_src=$(compgen -G "qt6-base-*/" | head -n 1)

# Only what the program and its tests use; the host tools (moc, rcc, uic)
# come from Debian's own Qt. No SVG module: the Windows build carries its
# icons as PNG.
mkdir -p base-build
cd base-build
if [[ ! -f build.ninja ]]; then
    "$work/$base_src/configure" -prefix "$prefix" -qt-host-path /usr -xplatform win32-g++ \
        -release -shared -nomake examples -nomake tests \
        -no-opengl -no-dbus -no-icu -no-glib -no-zstd -no-vulkan -no-direct2d \
        -qt-freetype -no-fontconfig -no-gif -no-libjpeg \
        -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-doubleconversion \
        -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent \
        -no-feature-printsupport -no-feature-tabletevent -no-feature-directwrite3 \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
fi
ninja -j"$jobs"
ninja install

# Strip the debug information; it is a cache, not a debugging aid.
find "$prefix" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
touch "$stamp"
cd /
rm -rf "$work"
echo "Qt for Windows is in $prefix"
