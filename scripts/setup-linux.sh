#!/usr/bin/env bash
# Installs the Debian packages the portable Linux build (scripts/linux.sh) and its tests
# need beyond scripts/setup.sh's: debootstrap for the Debian roots it builds and plays
# in, and for playing on Wayland with no X server, sway (a compositor that runs
# headless), wtype (its keys) and grim (its screenshots). Only what is missing, so a
# second run does nothing.
set -euo pipefail

PACKAGES=(debootstrap sway wtype grim)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
