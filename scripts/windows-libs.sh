#!/usr/bin/env bash
# Builds the C libraries the Windows game links, with Debian's MinGW-w64, once, into a
# cache outside the tree, and prints the folder they were installed into:
#
#     scripts/windows-libs.sh <OpenAL Soft tarball>
#
# SDL2, libpng, FreeType, libogg, libvorbis and libepoxy come from Debian's source
# packages and are linked into the game; zlib is Debian's own libz-mingw-w64-dev.
# OpenAL Soft (LGPL) is built from its release tarball as OpenAL32.dll, which ships
# beside the game, never linked in. Only what the game uses is built: no tests, docs,
# examples or tools, and SDL without the parts the game leaves alone (its sound goes
# through OpenAL, its drawing through OpenGL).
#
# The cache is ~/.cache/brindlewick/windows (BRINDLEWICK_WINDOWS_CACHE moves it); each
# set of libraries lives in deps-<key>, where the key is a hash of everything that went
# into it: this script, the toolchain file, the compilers, the source versions and the
# tarball. A change to any of them builds a new set; an unchanged one is reused.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

OPENAL_TARBALL=$1
TOOLCHAIN=$ROOT/cmake/MingwW64.cmake
MINGW=x86_64-w64-mingw32
PACKAGES=(libsdl2 libpng1.6 freetype libogg libvorbis libepoxy)
CACHE=${BRINDLEWICK_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brindlewick/windows}

key=$( {
    sha256sum "$0" "$TOOLCHAIN" "$OPENAL_TARBALL" | cut -d' ' -f1
    $MINGW-gcc-posix --version
    $MINGW-g++-posix --version
    dpkg-query -W libz-mingw-w64-dev mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 meson
    for package in "${PACKAGES[@]}"; do
        apt-cache madison "$package" | awk '/Sources/ {print $1, $3}'
    done
} | sha256sum | cut -c1-16)
DEPS=$CACHE/deps-$key
PREFIX=$DEPS/prefix
if [ -f "$DEPS/done" ]; then
    echo "$PREFIX"
    exit 0
fi

echo "Building the Windows libraries into $DEPS" >&2
rm -rf "$DEPS"
mkdir -p "$DEPS/build" "$PREFIX"
SOURCES=$DEPS/src
scripts/debian-source.sh "$SOURCES" "${PACKAGES[@]}" >&2
tar -xzf "$OPENAL_TARBALL" -C "$SOURCES"
OPENAL_SOURCE=$(find "$SOURCES" -mindepth 1 -maxdepth 1 -type d -name 'openal-soft*' | head -n 1)

ZLIB=(-DZLIB_INCLUDE_DIR=/usr/$MINGW/include -DZLIB_LIBRARY=/usr/$MINGW/lib/libz.a)

# Builds one CMake project into $PREFIX; each lane below runs one job at a time, and
# the two lanes share the two cores.
build_cmake() {
    local name=$1 source=$2
    shift 2
    echo "Building $name for Windows" >&2
    local log=$DEPS/build/$name.log
    CONFIGURED=(cmake -S "$source" -B "$DEPS/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$PREFIX"
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX"
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@")
    "${CONFIGURED[@]}" >"$log" 2>&1 || { tail -n 40 "$log" >&2; return 1; }
    cmake --build "$DEPS/build/$name" -j1 >>"$log" 2>&1 &&
        cmake --install "$DEPS/build/$name" >>"$log" 2>&1 ||
        { tail -n 40 "$log" >&2; return 1; }
}

build_epoxy() {
    echo "Building libepoxy for Windows" >&2
    local log=$DEPS/build/libepoxy.log
    local cross=$DEPS/build/mingw.cross
    cat >"$cross" <<CROSS
[binaries]
c = '$MINGW-gcc-posix'
cpp = '$MINGW-g++-posix'
ar = '$MINGW-ar'
strip = '$MINGW-strip'
windres = '$MINGW-windres'
pkg-config = 'false'

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
CROSS
    meson setup "$DEPS/build/libepoxy" "$SOURCES/libepoxy" --cross-file "$cross" \
        --prefix "$PREFIX" --libdir lib --buildtype release -Ddefault_library=static \
        -Degl=no -Dglx=no -Dx11=false -Dtests=false -Ddocs=false >"$log" 2>&1 ||
        { tail -n 40 "$log" >&2; return 1; }
    ninja -C "$DEPS/build/libepoxy" -j1 install >>"$log" 2>&1 ||
        { tail -n 40 "$log" >&2; return 1; }
}

sdl_lane() {
    build_cmake sdl2 "$SOURCES/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_AUDIO=OFF -DSDL_RENDER=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
        -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_VULKAN=OFF -DSDL_DIRECTX=OFF \
        -DSDL_RENDER_D3D=OFF -DSDL_WASAPI=OFF
    build_epoxy
}

# OpenAL Soft's own options; the zip names them beside its source, as its licence asks.
# The DLL carries its own C and C++ runtimes, so it needs nothing else beside it.
OPENAL_OPTIONS=(-DBUILD_SHARED_LIBS=ON -DLIBTYPE=SHARED
    -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF -DALSOFT_TESTS=OFF
    -DALSOFT_INSTALL_CONFIG=OFF -DALSOFT_INSTALL_HRTF_DATA=OFF
    -DALSOFT_INSTALL_AMBDEC_PRESETS=OFF -DALSOFT_UPDATE_BUILD_VERSION=OFF
    -DALSOFT_STATIC_LIBGCC=ON -DALSOFT_STATIC_STDCXX=ON -DALSOFT_STATIC_WINPTHREAD=ON)

# How the DLL was made, for anyone who would make it again: the configure command as it
# ran (the last of two settings of one option wins), the toolchain file and the compilers.
write_openal_build_notes() {
    local word line="   "
    {
        echo "OpenAL32.dll is OpenAL Soft, built from $(basename "$OPENAL_TARBALL")"
        echo "(SHA-256 $(sha256sum "$OPENAL_TARBALL" | cut -d' ' -f1)),"
        echo "unpacked and unchanged, on Debian with MinGW-w64, CMake and Ninja:"
        echo
        for word in "${CONFIGURED[@]}"; do
            word=${word//"$OPENAL_SOURCE"/<source>}
            word=${word//"$DEPS/build/openal"/<build>}
            word=${word//"$PREFIX"/<prefix>}
            word=${word//"$TOOLCHAIN"/MingwW64.cmake}
            if [[ $word == -D* ]]; then
                echo "$line \\"
                line="        $word"
            else
                line+=" $word"
            fi
        done
        echo "$line"
        echo
        echo "then: cmake --build <build> && cmake --install <build>"
        echo
        echo "MingwW64.cmake, the toolchain file:"
        echo
        sed 's/^/    /' "$TOOLCHAIN"
        echo
        echo "The compilers:"
        echo
        "$MINGW-gcc-posix" --version | head -n 1 | sed 's/^/    /'
        "$MINGW-g++-posix" --version | head -n 1 | sed 's/^/    /'
    } >"$PREFIX/openal-soft-build.txt"
}

sound_lane() {
    build_cmake openal "$OPENAL_SOURCE" "${OPENAL_OPTIONS[@]}"
    write_openal_build_notes
    build_cmake libpng "$SOURCES/libpng1.6" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF "${ZLIB[@]}"
    # FreeType on Debian's zlib, not a copy of its own, which would clash with it.
    build_cmake freetype "$SOURCES/freetype" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON "${ZLIB[@]}"
    build_cmake libogg "$SOURCES/libogg" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
    build_cmake libvorbis "$SOURCES/libvorbis" -DOGG_ROOT="$PREFIX"
}

# Whatever happens, the script leaves nothing running behind it.
trap 'wait' EXIT
sdl_lane &
sdl=$!
sound_lane
wait "$sdl"
# Which OpenAL Soft went into the DLL, for its licence notice.
basename "$OPENAL_SOURCE" >"$PREFIX/openal-soft-version.txt"
touch "$DEPS/done"
echo "$PREFIX"
