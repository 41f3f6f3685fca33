#!/usr/bin/env bash
# Builds the libraries the portable Linux game brings, once, inside the Debian 11 build
# root (scripts/linux-root.sh build), into a cache outside the tree, and prints the
# folder they were installed into (as the root sees it, /deps/prefix, and on the host,
# the second line):
#
#     scripts/linux-libs.sh <SDL2 tarball> <OpenAL Soft tarball>
#
# SDL 2 and OpenAL Soft come from their release tarballs (SDL with the mends in
# scripts/patches/) and are shared libraries that
# travel beside the game (a player may swap either for another build); libpng, zlib,
# libogg, libvorbis, FreeType and libepoxy come from Debian 12's source packages and are
# linked into the game. What SDL and OpenAL Soft use of the player's system (X11,
# Wayland, xkbcommon, D-Bus, udev, PipeWire, PulseAudio, ALSA) they load at run time,
# so the program starts wherever any of them is missing. The C++ and GCC runtimes are
# linked in, since only the C library is taken from the system.
#
# The cache is ~/.cache/brindlewick/linux (BRINDLEWICK_LINUX_CACHE moves it); each set
# lives in deps-<key>, a hash of this script, the root, the sources and the tarballs.
set -euo pipefail
cd "$(dirname "$0")/.."

SDL_TARBALL=$(realpath "$1")
OPENAL_TARBALL=$(realpath "$2")
CACHE=${BRINDLEWICK_LINUX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brindlewick/linux}
JOBS=${BRINDLEWICK_JOBS:-$(nproc)}
# pipewire only for the headers OpenAL Soft's backend is built with (Debian 11's are
# older than it takes); the library itself is the player's.
PACKAGES=(zlib libpng1.6 freetype libogg libvorbis libepoxy pipewire)
# A virtual keyboard (an on-screen one, a remote desktop's, a key sender's) that
# comes to a window before its first modifiers crashed SDL's Wayland keyboard.
SDL_PATCHES=("$PWD/scripts/patches/SDL2-wayland-first-group.patch")

BUILD_ROOT=$(scripts/linux-root.sh build)
key=$( {
    sha256sum "$0" "$SDL_TARBALL" "$OPENAL_TARBALL" "${SDL_PATCHES[@]}" | cut -d' ' -f1
    echo "$BUILD_ROOT"
    for package in "${PACKAGES[@]}"; do
        apt-cache madison "$package" | awk '/Sources/ {print $1, $3}'
    done
} | sha256sum | cut -c1-16)
DEPS=$CACHE/deps-$key
if [ -f "$DEPS/done" ]; then
    echo /deps/prefix
    echo "$DEPS/prefix"
    exit 0
fi

echo "Building the portable Linux libraries into $DEPS" >&2
rm -rf "$DEPS"
mkdir -p "$DEPS/src" "$DEPS/build" "$DEPS/prefix"
scripts/debian-source.sh "$DEPS/src" "${PACKAGES[@]}" >&2
tar -xzf "$SDL_TARBALL" -C "$DEPS/src"
tar -xzf "$OPENAL_TARBALL" -C "$DEPS/src"
SDL_DIR=$(cd "$DEPS/src" && find . -mindepth 1 -maxdepth 1 -type d -name 'SDL2-*' | head -n 1)
# SDL's own mends, each named in the licence notice beside the library.
for fix in "${SDL_PATCHES[@]}"; do
    patch -d "$DEPS/src/$SDL_DIR" -p1 --quiet <"$fix"
done
OPENAL_DIR=$(cd "$DEPS/src" && find . -mindepth 1 -maxdepth 1 -type d -name 'openal-soft*' | head -n 1)
# What each shared library was built from, for the licence notices.
echo "${SDL_DIR#./}" >"$DEPS/prefix/sdl-version.txt"
echo "${OPENAL_DIR#./}" >"$DEPS/prefix/openal-soft-version.txt"

# Run inside the root, where the cache is /deps. Every static library is position
# independent; nothing is installed but what the game links.
cat >"$DEPS/build.sh" <<'INSIDE'
set -eu
JOBS=$1 SDL_DIR=/deps/src/$2 OPENAL_DIR=/deps/src/$3
P=/deps/prefix
export PKG_CONFIG_LIBDIR=$P/lib/pkgconfig:/usr/lib/x86_64-linux-gnu/pkgconfig:/usr/share/pkgconfig
export CFLAGS="-O2 -fPIC" CXXFLAGS="-O2 -fPIC"

build_cmake() {
    name=$1 source=$2
    shift 2
    echo "Building $name" >&2
    log=/deps/build/$name.log
    { cmake -S "$source" -B "/deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX=$P -DCMAKE_PREFIX_PATH=$P -DCMAKE_INSTALL_LIBDIR=lib \
        -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" &&
        cmake --build "/deps/build/$name" -j"$JOBS" &&
        cmake --install "/deps/build/$name"; } >"$log" 2>&1 ||
        { tail -n 40 "$log" >&2; exit 1; }
}

ZLIB="-DZLIB_INCLUDE_DIR=$P/include -DZLIB_LIBRARY=$P/lib/libz.a"
echo "Building zlib" >&2
# Its own configure script: Debian's source leaves out the Windows files its CMake names.
log=/deps/build/zlib.log
rm -rf /deps/build/zlib && cp -r /deps/src/zlib /deps/build/zlib
(cd /deps/build/zlib && ./configure --static --prefix=$P && make -j"$JOBS" install) \
    >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
build_cmake libpng /deps/src/libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF $ZLIB
build_cmake freetype /deps/src/freetype -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON $ZLIB
build_cmake libogg /deps/src/libogg -DBUILD_SHARED_LIBS=OFF -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
build_cmake libvorbis /deps/src/libvorbis -DBUILD_SHARED_LIBS=OFF -DOGG_ROOT=$P

echo "Building libepoxy" >&2
log=/deps/build/libepoxy.log
{ meson setup /deps/build/libepoxy /deps/src/libepoxy --prefix $P --libdir lib \
    --buildtype release -Ddefault_library=static -Degl=yes -Dglx=yes -Dx11=true \
    -Dtests=false -Ddocs=false && ninja -C /deps/build/libepoxy -j"$JOBS" install; } \
    >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }

# PipeWire's headers as Debian 12 ships them, with the version header its build would
# write, and a pkg-config file naming them (no library: OpenAL Soft loads the player's).
PW=/deps/src/pipewire PWI=/deps/build/pipewire-headers
pw_version=$(sed -n "s/^ *version *: *'\([0-9.]*\)'.*/\1/p" $PW/meson.build | head -n 1)
pw_major=${pw_version%%.*} pw_rest=${pw_version#*.}
pw_minor=${pw_rest%%.*} pw_micro=${pw_rest#*.}
rm -rf $PWI && mkdir -p $PWI/pipewire-0.3 $PWI/spa-0.2 $PWI/pkgconfig
cp -r $PW/spa/include/spa $PWI/spa-0.2/
(cd $PW/src && find pipewire -name '*.h' -exec cp --parents {} $PWI/pipewire-0.3/ \;)
sed -e "s/@PIPEWIRE_VERSION_MAJOR@/$pw_major/; s/@PIPEWIRE_VERSION_MINOR@/$pw_minor/" \
    -e "s/@PIPEWIRE_VERSION_MICRO@/$pw_micro/; s/@PIPEWIRE_API_VERSION@/\"0.3\"/" \
    $PW/src/pipewire/version.h.in >$PWI/pipewire-0.3/pipewire/version.h
cat >$PWI/pkgconfig/libpipewire-0.3.pc <<PC
Name: libpipewire
Description: PipeWire's headers, for a library loaded at run time
Version: $pw_version
Cflags: -I$PWI/pipewire-0.3 -I$PWI/spa-0.2 -D_REENTRANT
Libs: -lpipewire-0.3
PC

# OpenAL Soft with every Linux sound server's backend, each loaded when asked for.
PKG_CONFIG_LIBDIR=$PWI/pkgconfig:$PKG_CONFIG_LIBDIR \
    build_cmake openal "$OPENAL_DIR" -DLIBTYPE=SHARED -DALSOFT_DLOPEN=ON \
    -DALSOFT_REQUIRE_PIPEWIRE=ON -DALSOFT_REQUIRE_PULSEAUDIO=ON -DALSOFT_REQUIRE_ALSA=ON \
    -DALSOFT_BACKEND_OSS=OFF -DALSOFT_BACKEND_JACK=OFF -DALSOFT_BACKEND_PORTAUDIO=OFF \
    -DALSOFT_BACKEND_SNDIO=OFF -DALSOFT_RTKIT=OFF -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF \
    -DALSOFT_TESTS=OFF -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF \
    -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_UPDATE_BUILD_VERSION=OFF \
    -DALSOFT_STATIC_LIBGCC=ON -DALSOFT_STATIC_STDCXX=ON

# SDL with X11 and Wayland, each loaded at run time, and its game controllers; without
# the parts the game leaves alone (its sound goes through OpenAL, its drawing through
# OpenGL).
build_cmake sdl2 "$SDL_DIR" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF \
    -DSDL_X11=ON -DSDL_X11_SHARED=ON -DSDL_WAYLAND=ON -DSDL_WAYLAND_SHARED=ON \
    -DSDL_WAYLAND_LIBDECOR=OFF -DSDL_KMSDRM=OFF -DSDL_VULKAN=OFF -DSDL_RENDER=OFF \
    -DSDL_AUDIO=OFF -DSDL_JOYSTICK=ON -DSDL_HIDAPI=ON -DSDL_HAPTIC=ON -DSDL_LIBUDEV=ON \
    -DSDL_DBUS=ON -DSDL_IBUS=ON -DSDL_RPATH=OFF -DSDL_STATIC_PIC=ON
INSIDE

scripts/linux-chroot.sh "$BUILD_ROOT" --bind "$DEPS" /deps -- \
    bash /deps/build.sh "$JOBS" "${SDL_DIR#./}" "${OPENAL_DIR#./}" >&2
touch "$DEPS/done"
# Only the newest set is kept.
for old in "$CACHE"/deps-*; do
    [ "$old" = "$DEPS" ] || rm -rf "$old"
done
echo /deps/prefix
echo "$DEPS/prefix"
