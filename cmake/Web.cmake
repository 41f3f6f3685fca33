# The browser build (Emscripten): the page, and in data/ the game's script and program
# (brindlewick.js and brindlewick.wasm) and every file of Data/, each gzipped where that
# helps and in parts of at most 512 KiB, listed in files.js in the order the game needs them (cmake/WebData.py); all of
# it in BRINDLEWICK_WEB_OUTPUT. scripts/web.sh builds the C libraries into
# BRINDLEWICK_WEB_DEPS and generates the data natively into BRINDLEWICK_WEB_DATA.

set(BRINDLEWICK_WEB_DEPS "" CACHE PATH "Where the libraries built for WebAssembly are installed")
set(BRINDLEWICK_WEB_DATA "" CACHE PATH "The Data/ folder to pack")
set(BRINDLEWICK_WEB_OUTPUT "${CMAKE_BINARY_DIR}/web" CACHE PATH "Where the page is written")
if(NOT BRINDLEWICK_WEB_DEPS OR NOT BRINDLEWICK_WEB_DATA)
    message(FATAL_ERROR "The web build is made by scripts/web.sh")
endif()
# The generator draws the page's install icons beside Data/, in web-icons/.
get_filename_component(generated_data_parent ${BRINDLEWICK_WEB_DATA} DIRECTORY)
set(BRINDLEWICK_WEB_ICONS "${generated_data_parent}/web-icons" CACHE PATH
    "The page's icons (icon-192.png, icon-512.png), as the data generator draws them")
foreach(size 192 512)
    if(NOT EXISTS ${BRINDLEWICK_WEB_ICONS}/icon-${size}.png)
        message(FATAL_ERROR "No icon-${size}.png in ${BRINDLEWICK_WEB_ICONS}: the data generator "
                            "writes the page's icons to web-icons/ beside Data/; name their folder "
                            "with -DBRINDLEWICK_WEB_ICONS=")
    endif()
endforeach()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The built-in font with only the characters the game rasterises (space to tilde, and
# no-break space to y with diaeresis), every glyph and hint of them as they are: the
# same letters from an eighth of the bytes, which a phone downloads with the program.
set(BRINDLEWICK_BUILTIN_FONT ${CMAKE_BINARY_DIR}/generated/BuiltinFont.ttf)
find_program(BRINDLEWICK_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
execute_process(COMMAND ${BRINDLEWICK_SYSTEM_PYTHON} -c "import fontTools"
                RESULT_VARIABLE font_tools_missing OUTPUT_QUIET ERROR_QUIET)
if(font_tools_missing)
    message(FATAL_ERROR "The web build needs Debian's python3-fonttools (scripts/setup-web.sh)")
endif()
add_custom_command(
    OUTPUT ${BRINDLEWICK_BUILTIN_FONT}
    COMMAND ${BRINDLEWICK_SYSTEM_PYTHON} -m fontTools.subset
            /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
            --unicodes=U+0020-007E,U+00A0-00FF --drop-tables= --hinting --notdef-outline
            --no-recalc-bounds --output-file=${BRINDLEWICK_BUILTIN_FONT}
    DEPENDS /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
    COMMENT "Cutting the built-in font down to the characters it draws"
    VERBATIM)

# What start-up and the splash load, before the game starts: the font, the pictures every
# screen shares, the window's icon, and the splash's picture and jingle.
set(BRINDLEWICK_WEB_START_FILES
    Fonts/verabd.ttf Icons/brindlewick.png
    Images/logo.png Images/player.png Images/playerwhite.png Images/background.png
    Images/pickup.png Images/bullet1.png Images/bullet2.png Images/Alien1.png
    Images/Alien1White.png Images/Alien2.png Images/Alien2White.png Images/AlienBullet.png
    Images/AlienBullet2.png Images/turret.png Images/TurretWhite.png Images/win.png
    Images/explosion.png Images/particlering.png Images/particlering2.png
    Images/particle1.png Images/particle2.png
    tarnhollow.png Sound/splashsound.wav)
# The title screen's, while the splash plays.
set(BRINDLEWICK_WEB_TITLE_FILES Images/title.png Sound/select.wav Sound/logo.ogg Music/title.ogg)
# Then, while the title shows, the own files of the screens it leads to: the instructions'
# map, then the credits'. A screen made before its files are in waits in its load for
# each file it opens (the page brings that one first), not for the rest of a stage.
set(BRINDLEWICK_WEB_MAP_FILES Images/gear.png)
set(BRINDLEWICK_WEB_CREDITS_FILES Images/credits.png)
# Then a level's music and sounds first; the other screens' after.
set(BRINDLEWICK_WEB_REST_FIRST Music/game.ogg Sound/start.wav Sound/fire.wav Sound/hit.wav)

# The libraries' own pkg-config files, not the machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${BRINDLEWICK_WEB_DEPS}/lib/pkgconfig:${BRINDLEWICK_WEB_DEPS}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
pkg_check_modules(BRINDLEWICK_WEB_LIBS REQUIRED IMPORTED_TARGET
                  sdl2 libpng freetype2 vorbisfile vorbis ogg zlib)

# What the game links in place of the desktop's libraries: OpenAL and WebGL 2 come with
# Emscripten, and a stand-in header replaces the desktop's GL loader.
add_library(brindlewick_web_libs INTERFACE)
target_link_libraries(brindlewick_web_libs INTERFACE PkgConfig::BRINDLEWICK_WEB_LIBS)
target_include_directories(brindlewick_web_libs INTERFACE
                           ${CMAKE_SOURCE_DIR}/cmake/web-include)
# What the web build's C++ library lacks, in every C++ file.
target_compile_options(brindlewick_web_libs INTERFACE
    "$<$<COMPILE_LANGUAGE:CXX>:-include${CMAKE_SOURCE_DIR}/cmake/compat-include/ForOverwrite.h>")
# Emscripten's CMake looks for libraries in its own root only, so the libraries
# pkg-config names are found through their folder.
target_link_directories(brindlewick_web_libs INTERFACE ${BRINDLEWICK_WEB_DEPS}/lib)
target_link_options(brindlewick_web_libs INTERFACE -lopenal)

# Links the game as the page's program and lays the page out beside it.
function(brindlewick_web_page target)
    # Linked beside the build; the page gets the program gzipped, in parts, from data/.
    set(program_dir ${CMAKE_BINARY_DIR}/web-program)
    # The functions a load's wait may pass through: every one of the game's own.
    set(wait_list ${CMAKE_BINARY_DIR}/generated/web-wait-list.txt)
    file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/src/core/* ${CMAKE_SOURCE_DIR}/src/display/*
         ${CMAKE_SOURCE_DIR}/src/sprites/* ${CMAKE_SOURCE_DIR}/src/text/*
         ${CMAKE_SOURCE_DIR}/src/gameplay/* ${CMAKE_SOURCE_DIR}/src/screens/*
         ${CMAKE_SOURCE_DIR}/src/common/* ${CMAKE_SOURCE_DIR}/src/base/*)
    add_custom_command(
        OUTPUT ${wait_list}
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/WebWaitList.py
                ${CMAKE_SOURCE_DIR}/src ${wait_list}
        DEPENDS ${game_sources} ${CMAKE_SOURCE_DIR}/cmake/WebWaitList.py
        VERBATIM)
    add_custom_target(${target}_wait_list DEPENDS ${wait_list})
    set_target_properties(${target} PROPERTIES
        SUFFIX ".js"
        RUNTIME_OUTPUT_DIRECTORY ${program_dir})
    target_link_options(${target} PRIVATE
        # WebGL 2 only: the renderer needs OpenGL ES 3.
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB
        # The page starts the game once the player has pressed something, so sound may play.
        -sINVOKE_RUN=0
        # callMain starts the game; ccall carries the touch buttons' keys in; the page
        # writes the data into FS as it arrives.
        -sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS
        -sFORCE_FILESYSTEM=1
        -sENVIRONMENT=web
        # A load that finds its file still on the way waits for it where it is, in the
        # middle of the game's step (TWebPage), and the step goes on once the file is in:
        # the functions that can be on the stack then are built to be put aside and taken
        # up again, and only those (cmake/WebWaitList.py).
        -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_ADD=@${wait_list}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${wait_list})
    set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK "bash \"${CMAKE_SOURCE_DIR}/cmake/WebLink.sh\"")
    add_dependencies(${target} ${target}_wait_list)
    # The page, its modules (page.js loads those of page/), its install manifest, and the
    # icons the data generator drew: each as source|where it goes in the page.
    set(page_files)
    foreach(file index.html page.css page.js manifest.webmanifest)
        list(APPEND page_files "${CMAKE_SOURCE_DIR}/web/${file}|${file}")
    endforeach()
    file(GLOB page_modules CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*.js)
    # index.html asks for every module at once: one it does not name would come only
    # once the module importing it has, a round trip later on a phone's line.
    file(READ ${CMAKE_SOURCE_DIR}/web/index.html page_html)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
    foreach(module IN LISTS page_modules)
        get_filename_component(file ${module} NAME)
        list(APPEND page_files "${module}|page/${file}")
        string(FIND "${page_html}" "<link rel=\"modulepreload\" href=\"page/${file}\">" preloaded)
        if(preloaded EQUAL -1)
            message(FATAL_ERROR "web/index.html does not preload page/${file}")
        endif()
    endforeach()
    foreach(size 192 512)
        list(APPEND page_files "${BRINDLEWICK_WEB_ICONS}/icon-${size}.png|icon-${size}.png")
    endforeach()

    set(copied)
    # The licences of what the page carries, as the libraries' sources have them.
    get_filename_component(web_deps_root ${BRINDLEWICK_WEB_DEPS} DIRECTORY)
    set(licences ${BRINDLEWICK_WEB_OUTPUT}/licences.html)
    add_custom_command(
        OUTPUT ${licences}
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/WebLicences.py ${licences}
                ${web_deps_root}/src ${CMAKE_SOURCE_DIR}/LICENSE
        DEPENDS ${CMAKE_SOURCE_DIR}/cmake/WebLicences.py ${CMAKE_SOURCE_DIR}/LICENSE
        VERBATIM)
    list(APPEND copied ${licences})
    foreach(entry IN LISTS page_files)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 source)
        list(GET entry 1 file)
        add_custom_command(
            OUTPUT ${BRINDLEWICK_WEB_OUTPUT}/${file}
            COMMAND ${CMAKE_COMMAND} -E copy ${source} ${BRINDLEWICK_WEB_OUTPUT}/${file}
            DEPENDS ${source})
        list(APPEND copied ${BRINDLEWICK_WEB_OUTPUT}/${file})
    endforeach()
    add_custom_target(${target}_page ALL DEPENDS ${copied})
    add_dependencies(${target}_page ${target})
    # The program and the data, in the order the game needs them, and files.js listing them.
    file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${BRINDLEWICK_WEB_DATA}/*)
    set(listed ${BRINDLEWICK_WEB_OUTPUT}/files.js)
    add_custom_command(
        OUTPUT ${listed}
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/WebData.py
                ${BRINDLEWICK_WEB_DATA} ${program_dir} ${BRINDLEWICK_WEB_OUTPUT}
                --stage start ${BRINDLEWICK_WEB_START_FILES}
                --stage title ${BRINDLEWICK_WEB_TITLE_FILES}
                --stage map ${BRINDLEWICK_WEB_MAP_FILES}
                --stage credits ${BRINDLEWICK_WEB_CREDITS_FILES}
                --rest-first ${BRINDLEWICK_WEB_REST_FIRST}
        COMMAND ${CMAKE_COMMAND} -E touch ${listed}
        DEPENDS ${data_files} ${CMAKE_SOURCE_DIR}/cmake/WebData.py ${target}
        VERBATIM)
    add_custom_target(${target}_data ALL DEPENDS ${listed})
    # The service worker's list of every file above and the program's, by content: run
    # each build, it rewrites sw.js only when a file changed.
    add_custom_target(${target}_offline ALL
        COMMAND ${CMAKE_COMMAND} -DDIR=${BRINDLEWICK_WEB_OUTPUT}
                -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js.in
                -P ${CMAKE_SOURCE_DIR}/cmake/WebOfflineList.cmake
        VERBATIM)
    add_dependencies(${target}_offline ${target} ${target}_page ${target}_data)
endfunction()

# Programs that time the web build in a browser (bench/web/run.sh): the crowded frame
# of the desktop benchmarks. Built only when asked for, into web-bench/ of the build
# folder, never into the page; index.html there runs the one its address names.
function(brindlewick_web_bench_program target)
    set(output ${CMAKE_BINARY_DIR}/web-bench)
    add_executable(${target} EXCLUDE_FROM_ALL ${ARGN})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/bench
                                                 ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE brindlewick_core)
    set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${output})
    target_link_options(${target} PRIVATE
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
        -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sENVIRONMENT=web
        "--preload-file=${BRINDLEWICK_WEB_DATA}@/Data")
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_COMMAND} -E copy
                               ${CMAKE_SOURCE_DIR}/bench/web/index.html ${output}/index.html)
endfunction()

function(brindlewick_web_bench)
    brindlewick_web_bench_program(brindlewick_crowded ${CMAKE_SOURCE_DIR}/bench/web/CrowdedFrames.cpp
                                  ${CMAKE_SOURCE_DIR}/bench/CrowdedScene.cpp)
endfunction()
