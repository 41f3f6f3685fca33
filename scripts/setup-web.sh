#!/usr/bin/env bash
# Installs what the web build and its browser test need, apart from the desktop set-up:
# Debian's Emscripten, the source packages of the C libraries the game links (built for
# WebAssembly by scripts/web.sh), and Chromium for the browser test. Only what is
# missing, so a second run does nothing.
set -euo pipefail

PACKAGES=(
    # the WebAssembly toolchain and its manual
    emscripten emscripten-doc
    # apt-get source unpacks Debian's source packages with these
    dpkg-dev
    # the browser tests: three real browsers, each engine's own, and the Node that drives them;
    # Firefox and WebKit (Safari's engine: WebKitGTK's MiniBrowser, under its WebDriver)
    # play in a window of their own on Xvfb (setup.sh installs it)
    chromium firefox-esr webkit2gtk-driver nodejs npm
    # the game's data is generated natively, as for the desktop
    ttf-bitstream-vera fonts-dejavu-core
    # the program's built-in font is cut down to the characters it draws
    python3-fonttools
    # the files the page brings are gzipped by Zopfli, a few per cent smaller
    zopfli
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

# The libraries are built from the same Debian archive the machine installs from, so
# the source lines name the same URIs and suites, in a file of their own.
SOURCES_FILE=/etc/apt/sources.list.d/brindlewick-sources.sources
updated=0
if [ ! -f "$SOURCES_FILE" ] && [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # Every "Types: deb" stanza again, as "Types: deb-src".
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        $SUDO tee "$SOURCES_FILE" >/dev/null
    $SUDO apt-get update -q
    updated=1
elif [ ! -f "$SOURCES_FILE" ] && ! grep -rqs '^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    # A classic sources.list: each deb line again as deb-src.
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
        $SUDO tee /etc/apt/sources.list.d/brindlewick-sources.list >/dev/null
    $SUDO apt-get update -q
    updated=1
fi

missing=()
for package in "${PACKAGES[@]}"; do
    # Node from another origin brings npm with it, and serves as well as Debian's.
    if { [ "$package" = nodejs ] && command -v node >/dev/null 2>&1; } ||
        { [ "$package" = npm ] && command -v npm >/dev/null 2>&1; }; then
        continue
    fi
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
echo "Installing: ${missing[*]}"
if [ "$updated" -eq 0 ]; then
    $SUDO apt-get update -q
fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
