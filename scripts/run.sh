#!/usr/bin/env bash
# Installs what is missing, builds, and starts Nuvelka.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DNUVELKA_BUILD_TESTS=OFF -DNUVELKA_BUILD_BENCHMARKS=OFF
cmake --build build
exec build/bin/nuvelka
