#!/usr/bin/env bash
# Builds for Windows and runs the tests under Wine, in a Wine prefix of the
# build's own. Installs what is missing first; libxml2 (and for the whole
# program Qt) are built from Debian's source once per machine.
#
#   scripts/windows-test.sh          the whole program (scripts/windows-build.sh,
#                                    into build-windows/): every test under Wine,
#                                    then the installer as a user runs it
#                                    (tests/windows/installed_program.sh)
#   scripts/windows-test.sh --core   the core and nuvelka-check with their tests
#                                    (no Qt needed), in build-windows-core/
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
--core) mode=core ;;
"") mode=all ;;
*)
    echo "usage: $0 [--core]" >&2
    exit 2
    ;;
esac

export NUVELKA_WINDOWS_LIBXML2=${NUVELKA_WINDOWS_LIBXML2:-$HOME/.cache/nuvelka/libxml2-mingw}
if [[ $mode == core ]]; then
    scripts/windows-deps.sh --core
    scripts/windows-libxml2.sh
    build=build-windows-core
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
        -DLIBXML2_INCLUDE_DIR="$NUVELKA_WINDOWS_LIBXML2/include/libxml2" \
        -DLIBXML2_LIBRARY="$NUVELKA_WINDOWS_LIBXML2/lib/libxml2.a" \
        -DNUVELKA_CORE_ONLY=ON -DNUVELKA_BUILD_BENCHMARKS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine > /dev/null
    cmake --build "$build"
else
    scripts/windows-build.sh
    build=build-windows
fi

export WINEPREFIX="$PWD/$build/wine" WINEDEBUG=-all
# The prefix is made once (about 20 s).
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    wine wineboot -u > /dev/null 2>&1
fi
# A Wine start now and then hangs: a test that runs out of time runs once more.
# The window tests draw offscreen, but Wine's own clipboard and fonts want a
# display.
if [[ $mode == core ]]; then
    ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 --repeat after-timeout:2
else
    xvfb-run -a -s "-screen 0 1024x768x24" \
        ctest --test-dir "$build" --output-on-failure -j2 --timeout 300 --repeat after-timeout:2
fi
# Ends this prefix's Wine server, which would linger a few seconds.
wineserver -k || true

if [[ $mode == all ]]; then
    # The Linux nuvelka-check that the installed one is compared with.
    cmake -S . -B "$build/linux-check" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNUVELKA_CORE_ONLY=ON \
        -DNUVELKA_BUILD_TESTS=OFF > /dev/null
    cmake --build "$build/linux-check" --target nuvelka-check
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
    tests/windows/installed_program.sh "$build/Nuvelka-$version-win64.exe" "$build/linux-check/bin/nuvelka-check" \
        "$build/installed"
fi
