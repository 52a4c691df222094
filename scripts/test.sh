#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless:
#   1. the fuzz targets of the readers, 60 s each (clang, libFuzzer);
#   2. the whole suite in an AddressSanitizer + UndefinedBehaviorSanitizer
#      build, leaks checked;
#   3. the Debian package, built, checked and tried as an unprivileged user
#      (scripts/package-test.sh);
#   4. the whole suite in the normal build;
#   5. the core and nuvelka-check built for Windows, their tests under Wine
#      (scripts/windows-test.sh --core), with libxml2 built once from
#      Debian's source into ~/.cache/nuvelka/libxml2-mingw (about 1.5 minutes
#      the first time). The whole Windows program needs Qt for Windows, whose
#      first build alone takes about 35 minutes: scripts/windows-test.sh.
# The suite includes the window placement check under Xvfb with openbox
# (tests/x11/window_placement.sh), which the --test packages make possible.
# Set NUVELKA_FUZZ_SECONDS=0 to skip fuzzing, NUVELKA_SANITIZE=0 to skip the
# sanitizer build, NUVELKA_WINDOWS=0 to skip the Windows step.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen

fuzz_seconds="${NUVELKA_FUZZ_SECONDS:-60}"
if [[ "$fuzz_seconds" != 0 ]]; then
    scripts/fuzz.sh "$fuzz_seconds"
fi

if [[ "${NUVELKA_SANITIZE:-1}" != 0 ]]; then
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNUVELKA_SANITIZE=ON \
        -DNUVELKA_BUILD_BENCHMARKS=OFF > /dev/null
    cmake --build build-asan
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j2 --timeout 600
fi

scripts/package-test.sh

cmake -S . -B build-test -G Ninja -DNUVELKA_BUILD_TESTS=ON > /dev/null
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j2 --timeout 300

if [[ "${NUVELKA_WINDOWS:-1}" != 0 ]]; then
    scripts/windows-test.sh --core
fi
