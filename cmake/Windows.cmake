# The Windows build: the same game, cross-built with MinGW-w64 (cmake/MingwW64.cmake)
# against the libraries scripts/windows-libs.sh built into BRINDLEWICK_WINDOWS_DEPS.
# Everything but OpenAL Soft is linked into brindlewick.exe; OpenAL32.dll ships beside
# it and is bound at its first use, so the game plays on silently without it.
set(BRINDLEWICK_WINDOWS_DEPS "" CACHE PATH "Prefix of the libraries built for Windows")
set(BRINDLEWICK_WINDOWS_DATA "" CACHE PATH "A native build folder holding Data/ and icons/")
if(NOT IS_DIRECTORY "${BRINDLEWICK_WINDOWS_DEPS}" OR NOT IS_DIRECTORY "${BRINDLEWICK_WINDOWS_DATA}")
    message(FATAL_ERROR "The Windows build needs BRINDLEWICK_WINDOWS_DEPS and "
                        "BRINDLEWICK_WINDOWS_DATA: run scripts/windows.sh")
endif()
set(BRINDLEWICK_MINGW x86_64-w64-mingw32)

# The libraries' static link lines, from their own pkg-config files only.
set(ENV{PKG_CONFIG_LIBDIR}
    "${BRINDLEWICK_WINDOWS_DEPS}/lib/pkgconfig:/usr/${BRINDLEWICK_MINGW}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
pkg_check_modules(BRINDLEWICK_WIN REQUIRED sdl2 epoxy libpng freetype2 vorbisfile vorbis ogg zlib)
# SDL's main wrapper is left out: the game's own main() is the entry, as on Linux.
list(FILTER BRINDLEWICK_WIN_STATIC_LDFLAGS EXCLUDE REGEX "^-l(mingw32|SDL2main)$|^-mwindows$")
list(FILTER BRINDLEWICK_WIN_STATIC_CFLAGS_OTHER EXCLUDE REGEX "^-Dmain=SDL_main$")

# OpenAL Soft's import library, made to bind the DLL at its first call instead of at
# start, so a missing DLL is no loader error; the game checks for it before any call.
set(BRINDLEWICK_OPENAL_DLL ${BRINDLEWICK_WINDOWS_DEPS}/bin/OpenAL32.dll)
set(BRINDLEWICK_OPENAL_DELAYLIB ${CMAKE_BINARY_DIR}/libOpenAL32.delay.a)
add_custom_command(
    OUTPUT ${BRINDLEWICK_OPENAL_DELAYLIB}
    COMMAND gendef - ${BRINDLEWICK_OPENAL_DLL} > ${CMAKE_BINARY_DIR}/OpenAL32.def
    COMMAND ${BRINDLEWICK_MINGW}-dlltool --input-def ${CMAKE_BINARY_DIR}/OpenAL32.def
            --dllname OpenAL32.dll --output-delaylib ${BRINDLEWICK_OPENAL_DELAYLIB}
    DEPENDS ${BRINDLEWICK_OPENAL_DLL}
    COMMENT "Making OpenAL Soft's delay-load import library")
add_custom_target(brindlewick_openal_delaylib DEPENDS ${BRINDLEWICK_OPENAL_DELAYLIB})

add_library(brindlewick_windows_libs INTERFACE)
add_dependencies(brindlewick_windows_libs brindlewick_openal_delaylib)
target_include_directories(brindlewick_windows_libs SYSTEM INTERFACE
                           ${BRINDLEWICK_WIN_STATIC_INCLUDE_DIRS}
                           ${BRINDLEWICK_WINDOWS_DEPS}/include)
target_compile_options(brindlewick_windows_libs INTERFACE ${BRINDLEWICK_WIN_STATIC_CFLAGS_OTHER})
# Windows' headers without min/max macros and rarely used parts; SDL leaves main() alone.
target_compile_definitions(brindlewick_windows_libs INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN
                           _WIN32_WINNT=0x0A00 AL_LIBTYPE_STATIC SDL_MAIN_HANDLED)
target_link_libraries(brindlewick_windows_libs INTERFACE ${BRINDLEWICK_OPENAL_DELAYLIB}
                      ${BRINDLEWICK_WIN_STATIC_LDFLAGS} -ldelayimp)
set(BRINDLEWICK_LIBS brindlewick_windows_libs)

# brindlewick.exe: a window-subsystem program holding its own C and C++ runtimes, with
# the game's icon, its version and a manifest that declares it DPI-aware.
function(brindlewick_windows_program target)
    set(icon ${CMAKE_BINARY_DIR}/brindlewick.ico)
    set(icons ${BRINDLEWICK_WINDOWS_DATA}/icons/hicolor)
    set(sizes 16 32 48 64 128 256)
    set(pictures "")
    foreach(size IN LISTS sizes)
        list(APPEND pictures ${icons}/${size}x${size}/apps/brindlewick.png)
    endforeach()
    add_custom_command(OUTPUT ${icon} COMMAND convert ${pictures} ${icon} DEPENDS ${pictures}
                       COMMENT "Making the game's Windows icon")
    set(BRINDLEWICK_ICON ${icon})
    set(BRINDLEWICK_MANIFEST ${CMAKE_SOURCE_DIR}/dist/windows/brindlewick.manifest)
    string(REPLACE "." "," BRINDLEWICK_VERSION_COMMAS "${PROJECT_VERSION}.0.0")
    configure_file(${CMAKE_SOURCE_DIR}/dist/windows/brindlewick.rc.in
                   ${CMAKE_BINARY_DIR}/brindlewick.rc @ONLY)
    set_source_files_properties(${CMAKE_BINARY_DIR}/brindlewick.rc PROPERTIES
                                OBJECT_DEPENDS "${icon};${BRINDLEWICK_MANIFEST}")
    target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/brindlewick.rc)
    target_link_options(${target} PRIVATE -static -mwindows)
endfunction()
