#!/usr/bin/env bash
# Makes sure apt-get source works: adds a deb-src entry with the same
# address as the binary one when there is none. Works as root or through sudo.
set -euo pipefail

if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    exit 0
fi
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
mirror=$(grep -rhs '^URIs:' /etc/apt/sources.list.d/debian.sources | head -n 1 | awk '{print $2}')
if [[ -z "$mirror" ]]; then
    mirror=$(grep -hs '^deb .*bookworm ' /etc/apt/sources.list | head -n 1 | awk '{print $2}')
fi
mirror=${mirror:-http://deb.debian.org/debian}
printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$mirror" | "${sudo[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
"${sudo[@]}" apt-get update -qq
