#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-test -G Ninja -DNUVELKA_BUILD_TESTS=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j2 --timeout 300
