#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (default 60 s) on a copy of its seed corpus. Fails on any crash, leak or
# sanitizer report. Prints the executions each target ran.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds="${1:-60}"

scripts/install-deps.sh --test

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DNUVELKA_BUILD_FUZZERS=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in ini set_loader name_list comma_text encoding announcement html_announcement; do
    mkdir -p "$work/$target"
    cp -r fuzz/corpus/$target/. "$work/$target/"
    log="$work/$target.log"
    if ! (cd "$work" && ASAN_OPTIONS=detect_leaks=1 "$root/build-fuzz/bin/${target}_fuzz" \
            -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
            "$work/$target" > "$log" 2>&1); then
        tail -n 60 "$log"
        echo "fuzz: ${target}_fuzz found a fault" >&2
        exit 1
    fi
    runs=$(grep -m1 '^stat::number_of_executed_units' "$log" | awk '{print $2}')
    echo "fuzz: ${target}_fuzz ran ${seconds} s, ${runs:-?} inputs, no finding"
done
