#!/usr/bin/env bash
# Builds the game for 64-bit Windows, on Debian, into
# build/windows/Brindlewick-<version>-windows-x64.zip: brindlewick.exe, its Data/ folder,
# OpenAL32.dll (the sound library, beside the game as its licence asks), the licences,
# OpenAL Soft's source tarball with how it was built (source/) and a README.txt for
# players. Unpacked anywhere, the game runs with a double click.
#
#     scripts/windows.sh [OpenAL Soft tarball]
#
# OpenAL Soft is built from its release tarball: the argument, else
# BRINDLEWICK_OPENAL_TARBALL, else openal-soft-<version>.tar.gz in ../shared/vendor/
# beside the project's folder. Its SHA-256 is checked before anything is built. The
# other libraries come from Debian's source packages; all of them are built once into
# ~/.cache/brindlewick/windows (scripts/windows-libs.sh), about 10 minutes on two cores
# the first time.
#
# Without the tarball it says what is missing and where to put it, and exits with 3.
#
# BRINDLEWICK_WINDOWS_DATA may name a native build folder whose Data/ and icons/ the
# generator already made, so it does not run twice.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${BRINDLEWICK_JOBS:-2}

OPENAL_VERSION=1.24.3
OPENAL_SHA256=26499b54a6b4fcb6454bd92ce7e9528969870fb7fa115ea5168baf53c7d06fc1
OPENAL_NAME=openal-soft-$OPENAL_VERSION.tar.gz
OPENAL_TARBALL=${1:-${BRINDLEWICK_OPENAL_TARBALL:-$ROOT/../shared/vendor/$OPENAL_NAME}}
if [ ! -f "$OPENAL_TARBALL" ]; then
    cat >&2 <<MISSING
OpenAL Soft's source is missing: no file $OPENAL_TARBALL
The Windows build makes its sound library from OpenAL Soft $OPENAL_VERSION's release
tarball ($OPENAL_NAME, SHA-256 $OPENAL_SHA256).
Put it in $(cd "$ROOT/.." && pwd)/shared/vendor/, or give its path:
    scripts/windows.sh /path/to/$OPENAL_NAME
MISSING
    exit 3
fi
if ! echo "$OPENAL_SHA256  $OPENAL_TARBALL" | sha256sum --check --status; then
    echo "$OPENAL_TARBALL is not OpenAL Soft $OPENAL_VERSION's release tarball:" >&2
    echo "its SHA-256 is $(sha256sum "$OPENAL_TARBALL" | cut -d' ' -f1)," >&2
    echo "expected $OPENAL_SHA256" >&2
    exit 1
fi
OPENAL_TARBALL=$(realpath "$OPENAL_TARBALL")

scripts/setup.sh
scripts/setup-windows.sh

PREFIX=$(scripts/windows-libs.sh "$OPENAL_TARBALL")
LIBSRC=$(dirname "$PREFIX")/src

# The game's data and icons, generated natively.
DATA=${BRINDLEWICK_WINDOWS_DATA:-}
if [ -z "$DATA" ]; then
    cmake -S . -B build/windows-data -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBRINDLEWICK_TESTS=OFF -DBRINDLEWICK_BENCH=OFF >/dev/null
    cmake --build build/windows-data -j"$JOBS" --target brindlewick_data
    DATA=$ROOT/build/windows-data
fi
DATA=$(realpath "$DATA")

# A new set of libraries (one built anew, or the cache cleared) is looked up afresh:
# CMake would keep the link lines and include folders it found in the last one.
LOOKED_UP=build/windows-build/libraries-looked-up-in
if [ "$(cat "$LOOKED_UP" 2>/dev/null)" != "$PREFIX" ]; then
    rm -f build/windows-build/CMakeCache.txt
fi
# -O2, as the Linux release build: GCC 12 warns of string copies it only imagines at -O3.
cmake -S . -B build/windows-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/MingwW64.cmake" -DBRINDLEWICK_TESTS=OFF \
    -DBRINDLEWICK_BENCH=OFF -DBRINDLEWICK_BUILD_DATA=OFF \
    -DBRINDLEWICK_WINDOWS_DEPS="$PREFIX" -DBRINDLEWICK_WINDOWS_DATA="$DATA" >/dev/null
echo "$PREFIX" >"$LOOKED_UP"
cmake --build build/windows-build -j"$JOBS" --target brindlewick

VERSION=$(sed -n 's/^project(Brindlewick VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
NAME=Brindlewick-$VERSION
STAGE=build/windows/stage
GAME=$STAGE/$NAME
ZIP=$ROOT/build/windows/$NAME-windows-x64.zip
rm -rf "$STAGE" "$ZIP"
mkdir -p "$GAME/licences" "$GAME/source"
x86_64-w64-mingw32-strip -o "$GAME/brindlewick.exe" build/windows-build/brindlewick.exe
x86_64-w64-mingw32-strip -o "$GAME/OpenAL32.dll" "$PREFIX/bin/OpenAL32.dll"
cp -r "$DATA/Data" "$GAME/Data"
cp LICENSE "$GAME/LICENSE.txt"

# OpenAL Soft is under the LGPL: the DLL comes with the very source it was built from
# and the options it was built with.
cp "$OPENAL_TARBALL" "$GAME/source/$OPENAL_NAME"
cp "$PREFIX/openal-soft-build.txt" "$GAME/source/openal-soft-build.txt"

# FreeType's credit names the year of the FreeType inside; Windows' line ends.
FREETYPE_YEAR=$(sed -n 's/.*Copyright (C) [0-9]*-\([0-9]\{4\}\) by.*/\1/p' \
    "$LIBSRC/freetype/include/freetype/freetype.h" | head -n 1)
[ -n "$FREETYPE_YEAR" ] || { echo "cannot tell FreeType's year from its freetype.h" >&2; exit 1; }
sed -e "s/@VERSION@/$VERSION/g" -e "s/@FREETYPE_YEAR@/$FREETYPE_YEAR/g" -e 's/$/\r/' \
    dist/windows/README.txt >"$GAME/README.txt"

# The licence of everything inside: the fonts, each library, the compiler's runtime.
LICENCES=$GAME/licences
{
    echo "OpenAL32.dll is OpenAL Soft $OPENAL_VERSION, built unchanged from its release"
    echo "tarball $OPENAL_NAME (SHA-256 $OPENAL_SHA256) with MinGW-w64."
    echo "It is under the GNU Library General Public License, version 2 or later, below;"
    echo "you may replace it with any other build of OpenAL Soft or OpenAL32.dll."
    echo "Its source is source\\$OPENAL_NAME, the very tarball it was built from, and"
    echo "source\\openal-soft-build.txt says how it was built. The project's own home is"
    echo "https://github.com/kcat/openal-soft (tag $OPENAL_VERSION)."
    echo
    cat "$LIBSRC"/openal-soft-*/COPYING
} >"$LICENCES/OpenAL-Soft.txt"
cp "$LIBSRC/libsdl2/LICENSE.txt" "$LICENCES/SDL2.txt"
cp "$LIBSRC/libpng1.6/LICENSE" "$LICENCES/libpng.txt"
cp "$LIBSRC/freetype/docs/FTL.TXT" "$LICENCES/FreeType.txt"
cp "$LIBSRC/libogg/COPYING" "$LICENCES/libogg.txt"
cp "$LIBSRC/libvorbis/COPYING" "$LICENCES/libvorbis.txt"
cp "$LIBSRC/libepoxy/COPYING" "$LICENCES/libepoxy.txt"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$LICENCES/zlib.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$LICENCES/MinGW-w64-runtime.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$LICENCES/GCC-runtime.txt"
cp /usr/share/doc/ttf-bitstream-vera/copyright "$LICENCES/Bitstream-Vera-font.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$LICENCES/DejaVu-font.txt"

# Names in UTF-8, the same bytes for the same inputs.
find "$STAGE" -exec touch -h -d @0 {} +
(cd "$STAGE" && find "$NAME" -print | LC_ALL=C sort | zip -q -X -9 "$ZIP" -@)
echo "Built $ZIP"
