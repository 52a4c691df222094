#!/usr/bin/env bash
# Nuvelka's start-up against the baseline window counted in instructions, the
# steady measure on a machine whose timings spread: each program runs once
# under callgrind on a virtual X display with a session bus of its own, from
# process start until its window shows (the event loop is entered) and until a
# second after that, the first painting included.
#
#   bench/startup/startup-instructions.sh PROGRAM [BUILD_DIR]
#
# Builds the baseline into BUILD_DIR as startup-ratio.sh does; needs valgrind.
# Keeps the profiles (callgrind.nuvelka.out, callgrind.baseline.out, each with
# a .1 part for the time before the event loop) in
# BUILD_DIR for callgrind_annotate.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$(realpath "${1:?usage: $0 PROGRAM [BUILD_DIR]}")"
build="${2:-$here/../../build-startup-bench}"

for tool in xvfb-run dbus-run-session valgrind callgrind_annotate; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (apt-get install xvfb dbus valgrind)" >&2; exit 77; }
done

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
build="$(realpath "$build")"

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data"

# One program under callgrind until a second after "nuvelka: shown".
profile() {
    local name=$1 executable=$2 output="$build/callgrind.$1.out"
    XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" NUVELKA_STARTUP_MARKER=1 \
        xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- bash -c '
            valgrind --tool=callgrind --dump-before="QApplication::exec()" --callgrind-out-file="$1" "$2" > "$3/$4.log" 2>/dev/null &
            pid=$!
            for _ in $(seq 600); do
                grep -q "nuvelka: shown" "$3/$4.log" 2>/dev/null && break
                sleep 0.1
            done
            sleep 1
            kill "$pid"
            wait "$pid" || true' _ "$output" "$executable" "$home" "$name" 2>/dev/null
    grep -q "nuvelka: shown" "$home/$name.log" || { echo "$0: $name showed no window" >&2; exit 1; }
    # Both programs enter the event loop right after showing their window, so
    # the part dumped before it ends where the timed start-up ends (the map).
    local shown rest
    shown=$(total "$output.1")
    rest=$(total "$output")
    echo "$shown $((shown + rest))"
}

total() {
    callgrind_annotate "$1" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

read -r ours_shown ours <<<"$(profile nuvelka "$program")"
read -r theirs_shown theirs <<<"$(profile baseline "$build/startup-baseline")"
awk -v a="$ours_shown" -v b="$theirs_shown" -v c="$ours" -v d="$theirs" 'BEGIN {
    printf "instructions from start to the window shown: %.1f M vs %.1f M, ratio %.3f\n", a / 1e6, b / 1e6, a / b
    printf "instructions from start to a second after the window shows: %.1f M vs %.1f M, ratio %.3f\n",
        c / 1e6, d / 1e6, c / d }'
