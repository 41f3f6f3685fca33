# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads, so the
# C++ library's threads work); the game and every library it links use this file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BRINDLEWICK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRINDLEWICK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRINDLEWICK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${BRINDLEWICK_MINGW}-windres)
# Libraries and headers only from the toolchain's root and the built libraries'
# prefix (added through CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH), never the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${BRINDLEWICK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
