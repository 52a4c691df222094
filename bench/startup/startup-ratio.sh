#!/usr/bin/env bash
# Nuvelka's start-up against the baseline window, on a virtual X display with
# a session bus of its own: time from process start to the main window mapped,
# and resident memory, in turns, medians and ratios (see startup_ratio.cpp).
#
#   bench/startup/startup-ratio.sh PROGRAM [RUNS] [BUILD_DIR]
#
# Builds the baseline and the timer (Release) into BUILD_DIR (default
# build-startup-bench/ in the source tree). Both programs see the same empty
# per-user folders, so that no one's own settings or sets take part.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$(realpath "${1:?usage: $0 PROGRAM [RUNS] [BUILD_DIR]}")"
runs="${2:-15}"
build="${3:-$here/../../build-startup-bench}"

for tool in xvfb-run dbus-run-session; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps.sh --test)" >&2; exit 77; }
done

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/data"
XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    xvfb-run -a -s "-screen 0 1024x768x24" \
    dbus-run-session -- "$build/startup-ratio" -n "$runs" "$program" "$build/startup-baseline" 2> >(grep -v "Failed to set fd limit" >&2)
