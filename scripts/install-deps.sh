#!/usr/bin/env bash
# Installs the Debian packages that building (and, with --test, testing) needs,
# and only those that are missing. Works as root or through sudo.
set -euo pipefail

packages=(g++ cmake ninja-build pkgconf qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
          libcanberra-dev sound-theme-freedesktop fonts-ipafont-gothic)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev
               xvfb openbox xdotool x11-utils)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
