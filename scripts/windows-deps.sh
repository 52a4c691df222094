#!/usr/bin/env bash
# Installs the Debian packages that building and testing for Windows need,
# and only those that are missing. Works as root or through sudo.
set -euo pipefail

packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 nsis xvfb xauth zip dpkg-dev
          cmake ninja-build qt6-base-dev qt6-svg-dev googletest fonts-ipafont-gothic
          locales imagemagick x11-utils)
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
