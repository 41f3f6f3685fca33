#!/usr/bin/env bash
# Installs what the Windows build and its Wine test need, apart from the desktop set-up:
# Debian's MinGW-w64 (posix threads), the tools the libraries build with, Wine to run
# the result, and the source lines apt-get source needs. Only what is missing, so a
# second run does nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
    # the cross toolchain; gendef and the delay-load import library come from these
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-tools libz-mingw-w64-dev
    # the libraries' own build systems, and apt-get source
    cmake ninja-build meson pkg-config dpkg-dev
    # the zip, and the Wine test (the sound it writes is measured with sox)
    zip unzip wine wine64 sox
    # the game's data is generated natively, as for the desktop
    ttf-bitstream-vera fonts-dejavu-core
)

# apt-get source needs the archive's source lines; a machine without them gets them.
update=0
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
    scripts/debian-source.sh --add-sources
    update=1
fi

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
if [ ${#missing[@]} -gt 0 ] || [ "$update" -eq 1 ]; then
    $SUDO apt-get update -q
fi
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
