#!/usr/bin/env bash
# Installs the Debian packages that building and running (and, with --test,
# testing; with --screenshots, scripts/screenshots.sh) need, and only those
# that are missing. Works as root or through sudo.
set -euo pipefail

# qt6-wayland lets the program run as a native client of a Wayland session.
packages=(g++ cmake ninja-build pkgconf qt6-base-dev qt6-translations-l10n libgl-dev libfontconfig-dev
          libxcb1-dev libcanberra-dev libxml2-dev sound-theme-freedesktop fonts-ipafont-gothic gzip qt6-wayland)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev)
    # The package test (scripts/package-test.sh).
    packages+=(dpkg-dev fakeroot file lintian appstream desktop-file-utils xvfb xauth openbox xdotool
               x11-utils util-linux python3)
    # adwaita-qt6: the windows are tested under the Adwaita styles too;
    # dbus and AT-SPI: the set selector and the first tab's verdicts are read as
    # a screen reader reads them (the verdicts typed with xdotool, above).
    packages+=(adwaita-qt6 dbus-daemon dbus-x11 at-spi2-core python3-pyatspi)
fi
if [[ "${1:-}" == "--screenshots" ]]; then
    packages+=(xvfb xauth x11-utils openbox xdotool imagemagick adwaita-qt6 qt6-gtk-platformtheme)
fi

"$(dirname "$0")/install-missing.sh" "${packages[@]}"
