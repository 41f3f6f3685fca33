#!/usr/bin/env bash
# Makes a Debian root with debootstrap, once, into a cache outside the tree, and prints
# its folder:
#
#     scripts/linux-root.sh build        Debian 11 with the compilers and the headers the
#                                        portable Linux build needs, and a CMake new
#                                        enough for the game (Debian 11's is 3.18)
#     scripts/linux-root.sh desktop SUITE   a Debian SUITE (bullseye, trixie...) with only
#                                        what a player's desktop has: the C library,
#                                        Mesa's GL, the X11 and Wayland client libraries
#
# The cache is ~/.cache/brindlewick/linux (BRINDLEWICK_LINUX_CACHE moves it); each root
# lives in root-<name>-<key>, where the key is a hash of this script, the suite, its
# packages and (for the build root) CMake's source, so a change to any of them makes a new
# root and an unchanged one is reused. Two callers asking for the same root at once take
# turns. Needs root (debootstrap and chroot).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
CACHE=${BRINDLEWICK_LINUX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brindlewick/linux}
MIRROR=${BRINDLEWICK_DEBIAN_MIRROR:-http://deb.debian.org/debian}

# The build root: the compilers, and the headers of what SDL and OpenAL Soft load at run
# time (X11, Wayland, xkbcommon, EGL/GL, D-Bus, udev, PipeWire, PulseAudio, ALSA). CMake's
# own libraries are there to build a newer CMake with Debian 11's.
BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config meson python3 file
    libx11-dev libxext-dev libxrandr-dev libxcursor-dev libxfixes-dev libxi-dev
    libxinerama-dev libxss-dev libxxf86vm-dev libxkbcommon-dev libwayland-dev
    wayland-protocols libegl-dev libgl-dev libgles-dev libdbus-1-dev libudev-dev
    libpulse-dev libasound2-dev libpipewire-0.3-dev
    libcurl4-openssl-dev libarchive-dev libexpat1-dev libjsoncpp-dev librhash-dev
    libuv1-dev zlib1g-dev libbz2-dev liblzma-dev libzstd-dev
)
# A player's desktop: GL from Mesa (its software renderer, as on a machine without a
# GPU), the X11 and Wayland client libraries SDL loads, and xkbcommon for Wayland's keys.
DESKTOP_PACKAGES=(
    libgl1 libegl1 libgl1-mesa-dri libegl-mesa0 libglx-mesa0
    libx11-6 libx11-xcb1 libxext6 libxrandr2 libxcursor1 libxfixes3 libxi6 libxinerama1
    libxss1 libxxf86vm1 libxkbcommon0 libwayland-client0 libwayland-cursor0
    libwayland-egl1
)
# CMake for the build root, from Debian 12's source package (the host's archive).
CMAKE_PACKAGE=cmake

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

usage() {
    echo "usage: $0 build | desktop SUITE" >&2
    exit 2
}
[ $# -ge 1 ] || usage
KIND=$1
case $KIND in
build)
    [ $# -eq 1 ] || usage
    SUITE=bullseye
    PACKAGES=("${BUILD_PACKAGES[@]}")
    NAME=build-$SUITE
    ;;
desktop)
    [ $# -eq 2 ] || usage
    SUITE=$2
    PACKAGES=("${DESKTOP_PACKAGES[@]}")
    NAME=desktop-$SUITE
    ;;
*) usage ;;
esac

if [ "$KIND" = build ]; then
    # CMake's source comes from the archive's source lists, which its version in the
    # key below is read from too.
    scripts/debian-source.sh --add-sources
    apt-cache showsrc "$CMAKE_PACKAGE" 2>/dev/null | grep -q '^Package:' ||
        $SUDO apt-get update -q >/dev/null
fi

key=$( {
    sha256sum "$0" | cut -d' ' -f1
    echo "$SUITE $MIRROR ${PACKAGES[*]}"
    if [ "$KIND" = build ]; then
        apt-cache madison "$CMAKE_PACKAGE" | awk '/Sources/ {print $1, $3}'
    fi
} | sha256sum | cut -c1-16)
DIR=$CACHE/root-$NAME-$key
if [ -f "$DIR/done" ]; then
    echo "$DIR/root"
    exit 0
fi

mkdir -p "$CACHE"
exec 9>"$CACHE/root-$NAME.lock"
flock 9
if [ -f "$DIR/done" ]; then
    echo "$DIR/root"
    exit 0
fi

echo "Making the Debian $SUITE root ($KIND) in $DIR" >&2
$SUDO rm -rf "$DIR"
mkdir -p "$DIR"
LOG=$DIR/debootstrap.log
fail() {
    tail -n 40 "$LOG" >&2
    echo "Could not make the Debian $SUITE root: see $LOG" >&2
    exit 1
}
# --include takes the packages and everything they depend on; Debian's archive keyring
# (debian-archive-keyring) checks what comes down.
include=$(IFS=,; echo "${PACKAGES[*]}")
$SUDO debootstrap --variant=minbase --include="$include" "$SUITE" "$DIR/root" "$MIRROR" \
    >"$LOG" 2>&1 || fail
# No package cache or lists are needed after: the root is never updated, only remade.
$SUDO rm -rf "$DIR/root/var/cache/apt/archives"/*.deb "$DIR/root/var/lib/apt/lists"/*

if [ "$KIND" = build ]; then
    # CMake from Debian 12's source, built with Debian 11's compiler and CMake and
    # installed into the root's /usr/local, which comes first on its PATH.
    echo "Building CMake in the Debian $SUITE root" >&2
    SRC=$DIR/root/usr/local/src
    $SUDO mkdir -p "$SRC"
    scripts/debian-source.sh "$SRC" "$CMAKE_PACKAGE" >&2
    jobs=${BRINDLEWICK_JOBS:-$(nproc)}
    scripts/linux-chroot.sh "$DIR/root" -- sh -c "
        set -e
        mkdir -p /usr/local/src/cmake-build && cd /usr/local/src/cmake-build
        cmake -G Ninja /usr/local/src/$CMAKE_PACKAGE -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_USE_SYSTEM_LIBRARIES=ON -DBUILD_CursesDialog=OFF -DBUILD_QtDialog=OFF \
            -DBUILD_TESTING=OFF -DCMake_BUILD_LTO=OFF -DSPHINX_MAN=OFF -DSPHINX_HTML=OFF
        ninja -j$jobs install/strip
        cd / && rm -rf /usr/local/src
    " >"$DIR/cmake.log" 2>&1 || { LOG=$DIR/cmake.log; fail; }
fi
touch "$DIR/done"
# A root is most of a gigabyte: the ones this replaces go.
for old in "$CACHE/root-$NAME"-*; do
    [ "$old" = "$DIR" ] || $SUDO rm -rf "$old"
done
echo "$DIR/root"
