#!/usr/bin/env bash
# Installs the Debian packages that building and testing for Windows need,
# and only those that are missing. Works as root or through sudo.
#   --core  only what the core, nuvelka-check and their tests need (no Qt)
set -euo pipefail

# googletest: its source, built for Windows with the tests.
packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 cmake ninja-build googletest)
if [[ "${1:-}" != "--core" ]]; then
    # Debian's Qt serves as the host tools of the Windows Qt; dpkg-dev
    # unpacks its source; nsis and zip make the installer and the portable
    # folder; Xvfb and the fonts let the program draw its Japanese under Wine.
    packages+=(dpkg-dev qt6-base-dev nsis zip xvfb xauth x11-utils xdotool imagemagick fonts-ipafont-gothic locales)
fi

"$(dirname "$0")/install-missing.sh" "${packages[@]}"
