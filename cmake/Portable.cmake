# The portable Linux build: the same game, built in a Debian 11 root (scripts/linux.sh)
# against the libraries scripts/linux-libs.sh built into BRINDLEWICK_PORTABLE_DEPS, so
# that it runs on any x86-64 Linux with glibc 2.31 or newer. SDL and OpenAL Soft are
# shared libraries in lib/ beside the program, found through its run path; the others,
# and the C++ and GCC runtimes, are linked in. Only the C library, GL, X11 and Wayland
# and the sound server come from the player's system.
if(NOT IS_DIRECTORY "${BRINDLEWICK_PORTABLE_DEPS}")
    message(FATAL_ERROR "BRINDLEWICK_PORTABLE_DEPS is not a folder: run scripts/linux.sh")
endif()

# The libraries' link lines from their own pkg-config files, and Xlib from the root's.
set(ENV{PKG_CONFIG_LIBDIR}
    "${BRINDLEWICK_PORTABLE_DEPS}/lib/pkgconfig:/usr/lib/x86_64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
pkg_check_modules(BRINDLEWICK_PORTABLE REQUIRED sdl2 epoxy libpng freetype2 openal vorbisfile
                  vorbis ogg zlib x11)

add_library(brindlewick_portable_libs INTERFACE)
target_include_directories(brindlewick_portable_libs SYSTEM INTERFACE
                           ${BRINDLEWICK_PORTABLE_STATIC_INCLUDE_DIRS})
target_compile_options(brindlewick_portable_libs INTERFACE
                       ${BRINDLEWICK_PORTABLE_STATIC_CFLAGS_OTHER})
target_link_libraries(brindlewick_portable_libs INTERFACE ${BRINDLEWICK_PORTABLE_STATIC_LDFLAGS})

# GCC 10's C++ library predates make_unique_for_overwrite.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <memory>
int main() { return std::make_unique_for_overwrite<int[]>(1) ? 0 : 1; }"
                          BRINDLEWICK_HAS_FOR_OVERWRITE)
if(NOT BRINDLEWICK_HAS_FOR_OVERWRITE)
    target_compile_options(brindlewick_portable_libs INTERFACE
        "$<$<COMPILE_LANGUAGE:CXX>:-include${CMAKE_SOURCE_DIR}/cmake/compat-include/ForOverwrite.h>")
endif()
set(BRINDLEWICK_LIBS brindlewick_portable_libs)

# The program: its runtimes inside, its shared libraries looked for in lib/ beside it
# wherever the folder was unpacked.
function(brindlewick_portable_program target)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    set_target_properties(${target} PROPERTIES BUILD_RPATH "\$ORIGIN/lib"
                          BUILD_RPATH_USE_ORIGIN ON)
endfunction()
