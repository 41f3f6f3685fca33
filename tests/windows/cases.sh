#!/usr/bin/env bash
# The Windows build under Wine beyond the play-through, each case on the zip
# unpacked into a folder named with a space and letters outside ASCII:
#   - the game starts full screen; on a 16:9 screen it shows the title
#     letterboxed: black bars left and right, the picture scaled to the
#     screen's height, centred;
#   - Alt+F4 on the title, and logging off (wineboot --end-session), each end
#     the game with status 0;
#   - a shared picture missing from Data/: its message in a message box and on
#     standard error, and status 1 once the box is closed;
#   - OpenGL held below 3.3 (Wine's OpenGL sits on the host's Mesa): what is
#     missing and what to do in a message box and on standard error, and
#     status 1 once the box is closed;
#   - sound is heard: with OpenAL Soft's wave-file output chosen by an
#     alsoft.ini beside the program, the file holds the splash's jingle in its
#     first seconds and the title's music up to the end, and nothing is
#     written after the game has ended;
#   - without OpenAL32.dll the game still plays to the title and ends with 0;
#   - OpenAL32.dll is looked for only beside the game and in System32: with
#     none beside it, stand-ins in the folder it is started from and in a
#     folder on PATH are never loaded, and the game plays silently to the title;
#   - at 150% display scaling (Wine's LogPixels 144) the title fills the
#     screen, and after Ctrl+F the window is 1.5 times the game's size and the
#     picture fills it.
# Every run fails on a Wine fault message.
#
# Usage: cases.sh ZIP WORK_DIR [CASE...]
#   CASE  the cases to run, by function name (all of them when none is named)
set -euo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 ZIP WORK_DIR [CASE...]" >&2
    exit 2
fi
readonly ZIP=$1
WORK=$(realpath -m "$2")
shift 2
CASES=("$@")
readonly WORK
HERE=$(cd "$(dirname "$0")" && pwd)
readonly HERE
STAGE_TIMEOUT=${STAGE_TIMEOUT:-90}

log=""
fail() {
    echo "FAIL: $*" >&2
    if [[ -n $log && -f $log ]]; then
        echo "--- game output (last 20 lines) ---" >&2
        tail -n 20 "$log" >&2
    fi
    echo "Logs and screenshots are in $WORK" >&2
    exit 1
}
[[ -f $ZIP ]] || fail "no Windows build at $ZIP: scripts/windows.sh makes it"
rm -rf "$WORK"
mkdir -p "$WORK"

source "$HERE/../e2e/game_session.sh"
source "$HERE/wine_session.sh"
prepare_run "$ZIP" Xvfb openbox xdotool xwininfo import convert unzip python3 \
    x86_64-w64-mingw32-gcc-posix

# --- Running the game -----------------------------------------------------------

take_shot() {
    shot="$WORK/$1.png"
    import -window root "$shot"
}
source "$HERE/../e2e/game_cases.sh"

# Every end is checked for Wine's faults.
game_end_check() {
    check_no_wine_fault "$log" "$1"
}

# The pixels of REGION (WxH+X+Y) within 6% of colour R,G,B: "count WxH+X+Y",
# the box relative to REGION.
colour_box() {
    convert "$shot" -alpha off -crop "$1" +repage -fuzz 6% -fill black +opaque "rgb($2)" \
        -fill white -opaque "rgb($2)" -format '%[fx:round(mean*w*h)] %@' info: 2>/dev/null
}

# The brightest channel of REGION, 0..255.
brightest() {
    convert "$shot" -alpha off -crop "$1" +repage -separate -evaluate-sequence max \
        -format '%[fx:round(maxima*255)]' info:
}

# The title, its logical 1024x768 screen shown in the rectangle W x H at X,Y of
# the screen: "Press <Space> to Play" (100,230,100) on logical rows 618..658 and
# "Press <Esc> to Exit" (255,255,0) on rows 714..754, each centred.
title_in() {
    local x=$1 y=$2 w=$3 h=$4 entry
    for entry in "Press <Space> to Play|618|100,230,100" "Press <Esc> to Exit|714|255,255,0"; do
        local text row rgb count box bw bh bx by
        IFS='|' read -r text row rgb <<<"$entry"
        read -r count box <<<"$(colour_box "${w}x${h}+${x}+${y}" "$rgb")"
        IFS='x+' read -r bw bh bx by <<<"${box:-0x0+0+0}"
        local top=$((row * h / 768)) bottom=$(((row + 40) * h / 768)) slack=$((6 * h / 768 + 2))
        if ((${count:-0} < 300 * h / 768)); then
            why="\"$text\": expected its colour ($rgb) in ${w}x${h}+${x}+${y}, seen ${count:-0} pixels"
            return 1
        fi
        if ((by < top - slack || by + bh > bottom + slack)); then
            why="\"$text\": expected on rows $((y + top))..$((y + bottom)), seen on $((y + by))..$((y + by + bh - 1))"
            return 1
        fi
        local centre2=$((2 * bx + bw))
        if ((centre2 < w - 2 * slack || centre2 > w + 2 * slack)); then
            why="\"$text\": expected centred on x $((x + w / 2)), seen on x $((x + bx))..$((x + bx + bw - 1))"
            return 1
        fi
    done
}

something_drawn() {
    local value
    value=$(brightest "$1")
    ((value > 40)) || {
        why="the screen is still dark (brightest channel $value)"
        return 1
    }
}

# Full screen on W x H: the title in the largest 4:3 rectangle, centred, and
# black (every channel <= 8) in the bars either side.
letterboxed_title() {
    local w=$1 h=$2
    local gw=$((h * 4 / 3))
    local bar=$(((w - gw) / 2))
    title_in "$bar" 0 "$gw" "$h" || return 1
    local left right
    left=$(brightest "${bar}x${h}+0+0")
    right=$(brightest "${bar}x${h}+$((bar + gw))+0")
    if ((left > 8 || right > 8)); then
        why="the bars beside the picture are not black (brightest channel $left left, $right right)"
        return 1
    fi
}

# The game's window: "W H X Y" of its inside, on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h, x, y}'
}

# The title filling the game's window, whose inside is W x H.
title_fills_window() {
    local want_w=$1 want_h=$2 w h x y
    read -r w h x y <<<"$(window_geometry "$game_window")"
    if ((w != want_w || h != want_h)); then
        why="the window is ${w}x${h}, expected ${want_w}x${want_h}"
        return 1
    fi
    title_in "$x" "$y" "$w" "$h"
}

# --- The cases -----------------------------------------------------------------------

full_screen_16x9() {
    start_x 1280x720
    start_game fullscreen "$WINE" "$GAME_EXE"
    focus_game
    skip_to_letterboxed_title() {
        letterboxed_title "$@" && return 0
        xdotool key Return
        return 1
    }
    expect wine-fullscreen-16x9 "the title letterboxed on a 16:9 screen" \
        skip_to_letterboxed_title 1280 720
    xdotool key Escape
    expect_end 0 "Esc on the title in full screen"
}

title_then() {
    local name=$1
    start_x 1024x768
    start_game "$name" "$WINE" "$GAME_EXE"
    focus_game
    skip_splash() {
        title_in 0 0 1024 768 && return 0
        xdotool key Return
        return 1
    }
    expect "$name-title" "the title" skip_splash
}

alt_f4() {
    title_then alt-f4
    xdotool key alt+F4
    expect_end 0 "Alt+F4 on the title"
}

log_off() {
    title_then log-off
    "$WINE" wineboot --end-session >>"$WORK/wineboot.log" 2>&1 || true
    expect_end 0 "logging off (wineboot --end-session)"
}

message_box=""
# LINE on standard error and a message box among the game's windows.
box_and_line_shown() {
    local line=$1
    grep -a -q "$line" "$log" || {
        why="no line \"$line\" on standard error"
        return 1
    }
    local id w h x y
    for id in $(game_windows); do
        read -r w h x y <<<"$(window_geometry "$id")"
        # The message box, not the game's own window, once it has drawn itself
        # (Wine's boxes are light grey).
        if ((w < 1024 || h < 768)) && (($(brightest "${w}x${h}+${x}+${y}") > 150)); then
            message_box=$id
            return 0
        fi
    done
    why="no message box drawn among the game's windows"
    return 1
}

missing_picture() {
    local copy="$WORK/Jürgen Ωmega/no background"
    cp -a "$GAME_DIR" "$copy"
    rm "$copy/Data/Images/background.png"
    start_x 1024x768
    start_game missing-picture "$WINE" "$copy/brindlewick.exe"
    expect wine-missing-picture "the message box of the missing picture" box_and_line_shown \
        "Error loading image Data/Images/background.png"
    close_message_box
    expect_end 1 "closing the missing picture's message box"
}

close_message_box() {
    timeout 10 xdotool windowactivate --sync "$message_box" >/dev/null 2>&1 ||
        timeout 10 xdotool windowfocus --sync "$message_box" || true
    xdotool key Return
}

# As on a PC with only Windows' basic OpenGL: the host's Mesa held to 3.2, then 2.1.
no_opengl_3_3() {
    local held gl glsl
    for held in "3.2 150" "2.1 120"; do
        read -r gl glsl <<<"$held"
        start_x 1024x768
        log=$WORK/no-opengl-$gl.log
        launch_game "$log" env MESA_GL_VERSION_OVERRIDE="$gl" MESA_GLSL_VERSION_OVERRIDE="$glsl" \
            "$WINE" "$GAME_EXE"
        expect "wine-no-opengl-$gl" "the message box of OpenGL held to $gl" box_and_line_shown \
            "needs OpenGL 3.3 to draw"
        grep -a -q "cannot open its display.*OpenGL 3.3" "$log" ||
            fail "no line saying the display cannot open for want of OpenGL 3.3"
        grep -a -q "install the latest graphics driver" "$log" || fail "no word on what to do"
        close_message_box
        expect_end 1 "closing the message box of OpenGL held to $gl"
    done
}

title_and_sound_playing() {
    local wav=$1 seconds
    title_in 0 0 1024 768 || return 1
    seconds=$(sound_seconds "$wav")
    # The splash's three seconds and some of the title's music.
    if ! awk -v s="$seconds" 'BEGIN { exit !(s >= 7) }'; then
        why="only ${seconds}s of sound written so far"
        return 1
    fi
}

sound_heard() {
    local copy="$WORK/Jürgen Ωmega/with sound"
    local wav="$WORK/Jürgen Ωmega/sound.wav"
    cp -a "$GAME_DIR" "$copy"
    printf '[general]\ndrivers=wave\n\n[wave]\nfile=%s\n' "$(winepath -w "$wav")" \
        >"$copy/alsoft.ini"
    start_x 1024x768
    start_game sound "$WINE" "$copy/brindlewick.exe"
    focus_game
    expect sound-title "the title with its music playing" title_and_sound_playing "$wav"
    xdotool key Escape
    expect_end 0 "Esc on the title, with sound"
    local ran=$((SECONDS - started_at)) at_end seconds
    at_end=$(stat -c %s "$wav")
    seconds=$(sound_seconds "$wav")
    heard "$wav" 0.2 2.5 "the splash's jingle"
    heard "$wav" "$(awk -v s="$seconds" 'BEGIN { print s - 2 }')" "$seconds" "the title's music"
    # The sound is written as it is played: no more of it than the game ran,
    # and none once the game has ended, whatever Wine does after.
    awk -v s="$seconds" -v r="$ran" 'BEGIN { exit !(s <= r + 2) }' ||
        fail "the sound is ${seconds}s long, but the game ran only ${ran}s"
    stop_wine
    (($(stat -c %s "$wav") == at_end)) || fail "sound was written after the game ended"
    echo "[${SECONDS}s] ${seconds}s of sound in ${ran}s of play, none after the end"
}

no_sound_library() {
    local copy="$WORK/Jürgen Ωmega/without OpenAL"
    cp -a "$GAME_DIR" "$copy"
    rm "$copy/OpenAL32.dll"
    title_then_exe() {
        title_in 0 0 1024 768 && return 0
        xdotool key Return
        return 1
    }
    start_x 1024x768
    start_game no-openal "$WINE" "$copy/brindlewick.exe"
    focus_game
    expect no-openal-title "the title without OpenAL32.dll" title_then_exe
    xdotool key Escape
    expect_end 0 "Esc on the title without OpenAL32.dll"
}

decoy_sound_libraries() {
    local copy="$WORK/Jürgen Ωmega/decoys beside" decoys="$WORK/decoys" folder
    cp -a "$GAME_DIR" "$copy"
    rm "$copy/OpenAL32.dll"
    mkdir -p "$decoys/current" "$decoys/on path"
    x86_64-w64-mingw32-gcc-posix -shared -Wall -Wextra -o "$decoys/current/OpenAL32.dll" \
        "$HERE/decoy_openal.c" || fail "cannot build the stand-in OpenAL32.dll"
    cp "$decoys/current/OpenAL32.dll" "$decoys/on path/OpenAL32.dll"
    start_x 1024x768
    log=$WORK/decoys.log
    launch_game "$log" env -C "$decoys/current" WINEPATH="$(winepath -w "$decoys/on path")" \
        "$WINE" "$copy/brindlewick.exe"
    focus_game
    title_past_splash() {
        title_in 0 0 1024 768 && return 0
        xdotool key Return
        return 1
    }
    expect decoys-title "the title with stand-ins for OpenAL32.dll about" title_past_splash
    xdotool key Escape
    expect_end 0 "Esc on the title with stand-ins for OpenAL32.dll about"
    for folder in current "on path"; do
        [[ ! -e $decoys/$folder/OpenAL32.dll.loaded ]] ||
            fail "the game loaded the OpenAL32.dll of the folder $folder"
    done
    echo "[${SECONDS}s] neither stand-in OpenAL32.dll was loaded"
}

scaled_150_percent() {
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
        >>"$WORK/wineboot.log" 2>&1 || fail "cannot set Wine's display scaling"
    stop_wine
    start_x 1920x1440
    start_game scaled "$WINE" "$GAME_EXE"
    focus_game
    window_left_full_screen() {
        local w h x y
        # The switch may make the window anew.
        find_game_window || return 1
        read -r w h x y <<<"$(window_geometry "$game_window")"
        ((w < 1920))
    }
    skip_to_full_screen_title() {
        title_in 0 0 1920 1440 && return 0
        xdotool key Return
        return 1
    }
    expect scaled-full-screen "the title filling the screen at 150%" skip_to_full_screen_title
    xdotool key ctrl+f
    poll "the game's window to leave full screen" window_left_full_screen
    expect wine-150-percent "the title filling a 1536x1152 window at 150%" title_fills_window \
        1536 1152
    xdotool key Escape
    expect_end 0 "Esc on the title at 150%"
}

if ((${#CASES[@]} == 0)); then
    CASES=(full_screen_16x9 alt_f4 log_off missing_picture no_opengl_3_3 sound_heard
        no_sound_library decoy_sound_libraries scaled_150_percent)
fi
for case_name in "${CASES[@]}"; do
    "$case_name"
done
echo "PASS: ${CASES[*]}"
