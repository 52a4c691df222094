#!/usr/bin/env bash
# Builds Nuvelka for 64-bit Windows on Debian into build-windows/: the
# program folder (bin/), the installer and the portable zip
# (build-windows/Nuvelka-<version>-win64.exe and .zip). Installs what is
# missing, and builds libxml2 and Qt for Windows from Debian's source once per
# machine (scripts/windows-libxml2.sh, scripts/windows-qt.sh; Qt takes about
# 35 minutes on 2 cores).
#
#   NUVELKA_WINDOWS_QT       the Windows Qt (default ~/.cache/nuvelka/qt-6.4.2-mingw)
#   NUVELKA_WINDOWS_LIBXML2  the Windows libxml2 (default ~/.cache/nuvelka/libxml2-mingw)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/windows-deps.sh
export NUVELKA_WINDOWS_LIBXML2=${NUVELKA_WINDOWS_LIBXML2:-$HOME/.cache/nuvelka/libxml2-mingw}
export NUVELKA_WINDOWS_QT=${NUVELKA_WINDOWS_QT:-$HOME/.cache/nuvelka/qt-6.4.2-mingw}
scripts/windows-libxml2.sh
scripts/windows-qt.sh

build=build-windows
launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Qt's own toolchain file finds the Windows Qt and hands on to ours.
"$NUVELKA_WINDOWS_QT/bin/qt-cmake" -S . -B "$build" -G Ninja \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DLIBXML2_INCLUDE_DIR="$NUVELKA_WINDOWS_LIBXML2/include/libxml2" \
    -DLIBXML2_LIBRARY="$NUVELKA_WINDOWS_LIBXML2/lib/libxml2.a" \
    -DNUVELKA_BUILD_BENCHMARKS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine "${launcher[@]}" > /dev/null
cmake --build "$build"
(cd "$build" && cpack > /dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
echo "installer:      $build/Nuvelka-$version-win64.exe"
echo "portable zip:   $build/Nuvelka-$version-win64.zip"
echo "program folder: $build/bin/nuvelka.exe"
