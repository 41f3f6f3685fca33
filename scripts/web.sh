#!/usr/bin/env bash
# Builds the game for a web browser into build/web/: index.html, the page's own files,
# and in data/ the game's script, program and Data/ folder, which the page brings in
# (files.js lists them; see cmake/Web.cmake). The C libraries the
# game links are built for WebAssembly from Debian's own source packages, once, into
# ~/.cache/brindlewick/web (BRINDLEWICK_WEB_CACHE moves it); the data is generated
# natively, as for the desktop.
#
# BRINDLEWICK_WEB_DATA may name a Data/ folder that a native build already generated,
# so the generator does not run twice.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

scripts/setup.sh
scripts/setup-web.sh

# Emscripten's tools run on whichever Node is first on the PATH; they need the
# JavaScript modules Debian installs for its own Node.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
JOBS=${BRINDLEWICK_JOBS:-2}

# Everything is optimised for size, and for the link to cut across the libraries: a phone
# downloads every byte of the program.
SIZE_FLAGS="-Oz -flto -DNDEBUG"
# Kept outside the tree, as the Windows and Linux builds' libraries are: every clone
# shares them, and none depends on the folder it sits in (zlib's install takes no path
# with a space in it).
DEPS=${BRINDLEWICK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/brindlewick/web}
SOURCES=$DEPS/src
PREFIX=$DEPS/prefix
mkdir -p "$SOURCES" "$PREFIX" "$DEPS/build"
# One clone builds them at a time; another waits, then finds them built.
exec 9>"$DEPS/lock"
flock 9

# Builds one CMake project for WebAssembly into $PREFIX, once.
build_cmake() {
    local name=$1 source=$2
    shift 2
    local stamp=$DEPS/build/$name.stamp
    # Built once with these flags and options; again when they change.
    local built_with="$SIZE_FLAGS $*"
    [ "$(cat "$stamp" 2>/dev/null)" = "$built_with" ] && return 0
    echo "Building $name for WebAssembly"
    rm -rf "$DEPS/build/$name"
    # Configure checks run their test programs on Node; without its own fetch, which
    # this Emscripten's programs do not expect there.
    emcmake cmake -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
        -S "$source" -B "$DEPS/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_C_FLAGS_MINSIZEREL="$SIZE_FLAGS" -DCMAKE_CXX_FLAGS_MINSIZEREL="$SIZE_FLAGS" \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" >"$DEPS/build/$name.log" 2>&1 ||
        { cat "$DEPS/build/$name.log" >&2; return 1; }
    cmake --build "$DEPS/build/$name" -j"$JOBS" >>"$DEPS/build/$name.log" 2>&1 &&
        cmake --install "$DEPS/build/$name" >>"$DEPS/build/$name.log" 2>&1 ||
        { tail -n 40 "$DEPS/build/$name.log" >&2; return 1; }
    echo "$built_with" >"$stamp"
}

scripts/debian-source.sh "$SOURCES" zlib libpng1.6 freetype libogg libvorbis libsdl2

# zlib with its own configure script (Debian's source drops the files its CMake
# build names for Windows), in a copy, since it builds where it is configured.
build_zlib() {
    local stamp=$DEPS/build/zlib.stamp
    # Built once with these flags; again when they change.
    [ "$(cat "$stamp" 2>/dev/null)" = "$SIZE_FLAGS" ] && return 0
    echo "Building zlib for WebAssembly"
    rm -rf "$DEPS/build/zlib"
    cp -r "$SOURCES/zlib" "$DEPS/build/zlib"
    (cd "$DEPS/build/zlib" && CFLAGS="$SIZE_FLAGS" emconfigure ./configure --static --prefix="$PREFIX" &&
        emmake make -j"$JOBS" libz.a && emmake make install) >"$DEPS/build/zlib.log" 2>&1 ||
        { tail -n 40 "$DEPS/build/zlib.log" >&2; return 1; }
    echo "$SIZE_FLAGS" >"$stamp"
}

# SDL's configure checks take longest and run one at a time: it builds beside the
# others, so both cores have work.
# No threads: the page runs on hosts that send no cross-origin isolation headers. Only
# what the game uses (video, events, game pads): no 2D renderer, sound (OpenAL plays it),
# haptics, power, locale, URL opening, file-system paths or HID devices.
build_cmake sdl2 "$SOURCES/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_RENDER=OFF -DSDL_AUDIO=OFF -DSDL_HAPTIC=OFF \
    -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_HIDAPI=OFF &
sdl_build=$!
# Whatever happens, the script leaves nothing running behind it.
trap 'wait' EXIT
build_zlib
build_cmake libpng "$SOURCES/libpng1.6" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$PREFIX"
# FreeType on the zlib above, not a copy of its own, which would clash with it.
build_cmake freetype "$SOURCES/freetype" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$PREFIX"
build_cmake libogg "$SOURCES/libogg" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
build_cmake libvorbis "$SOURCES/libvorbis" -DOGG_ROOT="$PREFIX"
wait "$sdl_build"
flock -u 9

# The game's data, generated natively.
DATA=${BRINDLEWICK_WEB_DATA:-}
if [ -z "$DATA" ]; then
    cmake -S . -B build/web-data -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLEWICK_TESTS=OFF \
        -DBRINDLEWICK_BENCH=OFF >/dev/null
    cmake --build build/web-data -j"$JOBS" --target brindlewick_data
    DATA=$ROOT/build/web-data/Data
fi

# The game optimised for size, across its files: a phone downloads every byte of it.
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_CXX_FLAGS_MINSIZEREL="$SIZE_FLAGS" -DCMAKE_C_FLAGS_MINSIZEREL="$SIZE_FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS_MINSIZEREL="-Oz -flto" \
    -DBRINDLEWICK_WEB_DEPS="$PREFIX" -DBRINDLEWICK_WEB_DATA="$DATA" \
    -DBRINDLEWICK_WEB_OUTPUT="$ROOT/build/web" >/dev/null
cmake --build build/web-build -j"$JOBS"
echo "Built $ROOT/build/web"
