#!/usr/bin/env bash
# Builds the game for any x86-64 Linux with glibc 2.31 or newer (Debian 11, Ubuntu
# 20.04, the Steam runtime, and everything since), on Debian, into
# build/linux/Brindlewick-<version>-linux-x86_64.tar.gz: one folder that plays from
# wherever it is unpacked, with the program, its Data/ folder, the libraries it brings
# (SDL 2 and OpenAL Soft in lib/, the rest linked in), the licences and a README.txt.
#
#     scripts/linux.sh [SDL2 tarball] [OpenAL Soft tarball]
#
# The program is compiled inside a Debian 11 root (scripts/linux-root.sh), against its
# C library, so it needs nothing newer of a player's system. SDL 2 and OpenAL Soft come
# from their release tarballs: the arguments, else BRINDLEWICK_SDL_TARBALL and
# BRINDLEWICK_OPENAL_TARBALL, else SDL2-<version>.tar.gz and openal-soft-<version>.tar.gz
# in ../shared/vendor/ beside the project's folder; each SHA-256 is checked before
# anything is built. The root and the libraries are made once into
# ~/.cache/brindlewick/linux, and reused until what went into them changes.
#
# Without a tarball it says what is missing and where to put it, and exits with 3.
#
# BRINDLEWICK_LINUX_DATA may name a native build folder whose Data/ and icons/ the
# generator already made, so it does not run twice.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${BRINDLEWICK_JOBS:-$(nproc)}

SDL_VERSION=2.32.10
SDL_SHA256=d84fc17da77f7a7e0b99553f04befc3c0502839dec3ee129864d777bedce2f47
OPENAL_VERSION=1.24.3
OPENAL_SHA256=26499b54a6b4fcb6454bd92ce7e9528969870fb7fa115ea5168baf53c7d06fc1
VENDOR=$ROOT/../shared/vendor

# Checks one release tarball; prints its full path.
tarball() {
    local what=$1 name=$2 sha256=$3 path=$4
    if [ ! -f "$path" ]; then
        cat >&2 <<MISSING
$what's source is missing: no file $path
The portable Linux build makes it from its release tarball ($name, SHA-256 $sha256).
Put it in $(cd "$ROOT/.." && pwd)/shared/vendor/, or give its path:
    scripts/linux.sh /path/to/SDL2-$SDL_VERSION.tar.gz /path/to/openal-soft-$OPENAL_VERSION.tar.gz
MISSING
        return 3
    fi
    if ! echo "$sha256  $path" | sha256sum --check --status; then
        echo "$path is not $what's release tarball $name:" >&2
        echo "its SHA-256 is $(sha256sum "$path" | cut -d' ' -f1), expected $sha256" >&2
        return 1
    fi
    realpath "$path"
}
SDL_TARBALL=$(tarball "SDL $SDL_VERSION" "SDL2-$SDL_VERSION.tar.gz" "$SDL_SHA256" \
    "${1:-${BRINDLEWICK_SDL_TARBALL:-$VENDOR/SDL2-$SDL_VERSION.tar.gz}}") || exit $?
OPENAL_TARBALL=$(tarball "OpenAL Soft $OPENAL_VERSION" "openal-soft-$OPENAL_VERSION.tar.gz" \
    "$OPENAL_SHA256" \
    "${2:-${BRINDLEWICK_OPENAL_TARBALL:-$VENDOR/openal-soft-$OPENAL_VERSION.tar.gz}}") || exit $?

scripts/setup.sh
scripts/setup-linux.sh

BUILD_ROOT=$(scripts/linux-root.sh build)
{ read -r DEPS_INSIDE; read -r DEPS; } < <(scripts/linux-libs.sh "$SDL_TARBALL" "$OPENAL_TARBALL")
[ -n "${DEPS:-}" ] || { echo "The portable Linux libraries were not built" >&2; exit 1; }
DEPS_CACHE=$(dirname "$DEPS")

# The game's data and icons, generated natively.
DATA=${BRINDLEWICK_LINUX_DATA:-}
if [ -z "$DATA" ]; then
    cmake -S . -B build/linux-data -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBRINDLEWICK_TESTS=OFF -DBRINDLEWICK_BENCH=OFF >/dev/null
    cmake --build build/linux-data -j"$JOBS" --target brindlewick_data
    DATA=$ROOT/build/linux-data
fi
DATA=$(realpath "$DATA")

# The program, compiled in the root from this tree (seen there read-only as /src).
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
mkdir -p build/linux-build
scripts/linux-chroot.sh "$BUILD_ROOT" --ro-bind "$ROOT" /src --bind build/linux-build /build \
    --bind "$DEPS_CACHE" /deps --ro-bind "$(dirname "$FONT")" /font -- sh -c "
    set -e
    cmake -S /src -B /build -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE='-O2 -DNDEBUG' -DCMAKE_CXX_FLAGS_RELEASE='-O2 -DNDEBUG' \
        -DBRINDLEWICK_PORTABLE_DEPS=$DEPS_INSIDE -DBRINDLEWICK_TESTS=OFF \
        -DBRINDLEWICK_BENCH=OFF -DBRINDLEWICK_BUILD_DATA=OFF \
        -DBRINDLEWICK_BUILTIN_FONT=/font/$(basename "$FONT") >/dev/null
    cmake --build /build -j$JOBS --target brindlewick
"

VERSION=$(sed -n 's/^project(Brindlewick VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
NAME=Brindlewick-$VERSION
STAGE=build/linux/stage
GAME=$STAGE/$NAME
TARBALL=$ROOT/build/linux/$NAME-linux-x86_64.tar.gz
rm -rf "$STAGE" "$TARBALL"
mkdir -p "$GAME/lib" "$GAME/licences/source"
strip -o "$GAME/brindlewick" build/linux-build/brindlewick
strip -o "$GAME/lib/libSDL2-2.0.so.0" "$DEPS/lib/libSDL2-2.0.so.0"
strip -o "$GAME/lib/libopenal.so.1" "$DEPS/lib/libopenal.so.1"
cp -r "$DATA/Data" "$GAME/Data"
cp LICENSE "$GAME/LICENSE"
cp "$DATA/icons/hicolor/256x256/apps/brindlewick.png" "$GAME/brindlewick.png"
sed -e "s/@VERSION@/$VERSION/g" dist/linux/README.txt >"$GAME/README.txt"
cp dist/linux/brindlewick.desktop dist/linux/add-to-menu.sh "$GAME/"
chmod 755 "$GAME/add-to-menu.sh"

# The licence of everything inside: the fonts, each library, the compiler's runtime,
# and OpenAL Soft's source as it was built.
LIBSRC=$DEPS_CACHE/src
LICENCES=$GAME/licences
SDL_DIR=$(cat "$DEPS/sdl-version.txt")
OPENAL_DIR=$(cat "$DEPS/openal-soft-version.txt")
{
    echo "lib/libopenal.so.1 is OpenAL Soft $OPENAL_VERSION, built unchanged from its release"
    echo "tarball openal-soft-$OPENAL_VERSION.tar.gz (SHA-256 $OPENAL_SHA256), which is in"
    echo "licences/source/ with the options it was built with (openal-soft-build.txt)."
    echo "It is under the GNU Library General Public License, version 2 or later, below;"
    echo "you may replace it with any other build of OpenAL Soft's libopenal.so.1."
    echo
    cat "$LIBSRC/$OPENAL_DIR/COPYING"
} >"$LICENCES/OpenAL-Soft.txt"
cp "$OPENAL_TARBALL" "$LICENCES/source/openal-soft-$OPENAL_VERSION.tar.gz"
{
    echo "OpenAL Soft $OPENAL_VERSION was configured with CMake in a Debian 11 root, with:"
    sed -n '/build_cmake openal/,/^$/p' scripts/linux-libs.sh
    echo "(build_cmake adds: -G Ninja -DCMAKE_BUILD_TYPE=Release, and CFLAGS=\"-O2 -fPIC\")"
} >"$LICENCES/source/openal-soft-build.txt"
{
    echo "lib/libSDL2-2.0.so.0 is SDL $SDL_VERSION, built from its release tarball"
    echo "SDL2-$SDL_VERSION.tar.gz (SHA-256 $SDL_SHA256), altered by the changes in"
    echo "licences/source/ (SDL2-*.patch): a virtual keyboard that reached the game's"
    echo "window before its first modifiers crashed SDL's Wayland keyboard."
    echo
    cat "$LIBSRC/$SDL_DIR/LICENSE.txt"
} >"$LICENCES/SDL2.txt"
cp scripts/patches/SDL2-*.patch "$LICENCES/source/"
cp "$LIBSRC/libpng1.6/LICENSE" "$LICENCES/libpng.txt"
cp "$LIBSRC/freetype/docs/FTL.TXT" "$LICENCES/FreeType.txt"
cp "$LIBSRC/libogg/COPYING" "$LICENCES/libogg.txt"
cp "$LIBSRC/libvorbis/COPYING" "$LICENCES/libvorbis.txt"
cp "$LIBSRC/libepoxy/COPYING" "$LICENCES/libepoxy.txt"
sed -n '/Copyright notice/,$p' "$LIBSRC/zlib/README" >"$LICENCES/zlib.txt"
cp "$BUILD_ROOT/usr/share/doc/gcc-10-base/copyright" "$LICENCES/GCC-runtime.txt"
cp /usr/share/doc/ttf-bitstream-vera/copyright "$LICENCES/Bitstream-Vera-font.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$LICENCES/DejaVu-font.txt"

# Names in UTF-8, the same bytes for the same inputs.
find "$STAGE" -exec touch -h -d @0 {} +
tar -C "$STAGE" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 \
    -cf - "$NAME" | gzip -9n >"$TARBALL"
echo "Built $TARBALL"
