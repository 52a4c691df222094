#!/usr/bin/env bash
# Builds for Windows and runs the tests under Wine, in a Wine prefix of the
# build's own.
#   scripts/windows-test.sh --core   the core and nuvelka-check with their
#                                    tests (no Qt needed), in build-windows-core/
# Installs what is missing first; libxml2 is built from Debian's source once
# (scripts/windows-libxml2.sh, into NUVELKA_WINDOWS_LIBXML2).
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" != "--core" ]]; then
    echo "usage: $0 --core" >&2
    exit 2
fi

scripts/windows-deps.sh --core
export NUVELKA_WINDOWS_LIBXML2=${NUVELKA_WINDOWS_LIBXML2:-$HOME/.cache/nuvelka/libxml2-mingw}
scripts/windows-libxml2.sh
build=build-windows-core
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DLIBXML2_INCLUDE_DIR="$NUVELKA_WINDOWS_LIBXML2/include/libxml2" \
    -DLIBXML2_LIBRARY="$NUVELKA_WINDOWS_LIBXML2/lib/libxml2.a" \
    -DNUVELKA_CORE_ONLY=ON -DNUVELKA_BUILD_BENCHMARKS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine > /dev/null
cmake --build "$build"

export WINEPREFIX="$PWD/$build/wine" WINEDEBUG=-all
# The prefix is made once (about 20 s).
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    wine wineboot -u > /dev/null 2>&1
fi
# A Wine start now and then hangs: a test that runs out of time runs once more.
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 --repeat after-timeout:2
# Ends this prefix's Wine server, which would linger a few seconds.
wineserver -k || true
