#!/usr/bin/env bash
# Builds libxml2 for 64-bit Windows from Debian's own source package with
# mingw-w64, once per machine: a static library with only the parts the core
# uses (the HTML parser on a tree; the core hands it UTF-8, so no iconv),
# installed into NUVELKA_WINDOWS_LIBXML2. Does nothing when that folder
# already holds a finished build.
#
#   NUVELKA_WINDOWS_LIBXML2  where it goes (default ~/.cache/nuvelka/libxml2-mingw)
#   NUVELKA_JOBS             parallel compile jobs (default: all cores)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${NUVELKA_WINDOWS_LIBXML2:-$HOME/.cache/nuvelka/libxml2-mingw}
jobs=${NUVELKA_JOBS:-$(nproc)}
stamp="$prefix/.nuvelka-complete"

if [[ -f "$stamp" ]]; then
    exit 0
fi

"$root/scripts/debian-source.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get source -qq libxml2 > /dev/null 2>&1 || apt-get source -qq libxml2
src=$(compgen -G "libxml2-*/" | head -n 1)

# Everything optional is off: no other library to cross-build, and no
# network, module loading or programs in a library that only reads pages.
rm -rf "$prefix"
cmake -S "$src" -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DLIBXML2_WITH_HTML=ON -DLIBXML2_WITH_TREE=ON \
    -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_LZMA=OFF \
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF \
    -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_MODULES=OFF \
    -DLIBXML2_WITH_CATALOG=OFF -DLIBXML2_WITH_DOCB=OFF -DLIBXML2_WITH_LEGACY=OFF \
    > /dev/null
cmake --build build -j "$jobs"
cmake --install build > /dev/null
touch "$stamp"
echo "libxml2 for Windows is in $prefix"
