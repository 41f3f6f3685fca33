#!/usr/bin/env bash
# Plays the built game in a virtual X screen (or, with BRINDLEWICK_SESSION=wayland,
# on a running Wayland compositor) with real key presses and checks the picture it
# shows: the title's three prompts, the HUD's bars, the health bar at full health,
# Esc from the level to the title, and a clean exit with Esc from the title.
#
# Usage: playthrough.sh GAME WORK_DIR [SWAP_COUNTER]
#   GAME          the game's executable, with its Data/ beside it
#   WORK_DIR      scratch folder for logs and screenshots; emptied first and
#                 kept afterwards, so a failure's last screenshot can be looked at
#   SWAP_COUNTER  the frame-counting library (bench/SwapCounter.c); with it,
#                 the frames between Esc in the level and the title are
#                 counted too
#
# Nothing here waits a fixed time for the game: every step polls screenshots
# until the expected picture is there, and gives up after STAGE_TIMEOUT.
set -euo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
    echo "usage: $0 GAME WORK_DIR [SWAP_COUNTER]" >&2
    exit 2
fi
readonly GAME=$1
readonly WORK=$2
readonly COUNTER=${3:-}
STAGE_TIMEOUT=${STAGE_TIMEOUT:-40}

rm -rf "$WORK"
mkdir -p "$WORK"

fail() {
    echo "FAIL: $*" >&2
    if [[ -f $WORK/game.log ]]; then
        echo "--- game output (last 20 lines) ---" >&2
        tail -n 20 "$WORK/game.log" >&2
    fi
    echo "Screenshots and logs are in $WORK" >&2
    exit 1
}

# Xvfb, openbox, polling, and stopping what we started whatever happens.
source "$(dirname "$0")/game_session.sh"

# The session the game plays in: an X server of the script's own (Xvfb and
# openbox, keys from xdotool, screenshots by ImageMagick), or with
# BRINDLEWICK_SESSION=wayland the Wayland compositor of WAYLAND_DISPLAY, full
# screen on a 1024x768 output, with keys from wtype and screenshots by grim.
# The screen is exactly the game's logical screen either way, so a logical
# pixel is a screen pixel (any other size is letterboxed).
readonly SESSION=${BRINDLEWICK_SESSION:-x11}
if [[ $SESSION == wayland ]]; then
    require_tools wtype grim convert
    [[ -n ${WAYLAND_DISPLAY:-} ]] || fail "no WAYLAND_DISPLAY to play on"
else
    require_tools Xvfb openbox xdotool import convert
fi

take_shot() {
    shot="$WORK/$1.ppm"
    if [[ $SESSION == wayland ]]; then
        grim -t ppm "$shot"
    else
        import -window root "$shot"
    fi
}

source "$(dirname "$0")/screen_checks.sh"

game_window=""

find_game_window() {
    game_window=$(game_windows | head -n 1)
    [[ -n $game_window ]] || {
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended before opening its window"
        return 1
    }
}

# A spot of the title's backdrop that nothing on the title moves over (the
# logo and the prompts lie elsewhere), watched by the frame counter.
readonly WATCH_X=20 WATCH_Y=400

start_game() {
    if [[ -n $COUNTER ]]; then
        # LD_PRELOAD splits its list at spaces: the counter goes in by the name of a
        # descriptor the game inherits, whatever folder the build sits in.
        exec 8<"$COUNTER"
        launch_game "$WORK/game.log" env LD_PRELOAD=/proc/self/fd/8 \
            BRINDLEWICK_SWAP_FILE="$WORK/swaps" BRINDLEWICK_SWAP_WATCH="$WATCH_X,$WATCH_Y" "$GAME"
    else
        launch_game "$WORK/game.log" "$GAME"
    fi
    # A Wayland compositor gives a new window the keys itself; the splash, looked
    # for next, shows the window is up.
    [[ $SESSION == wayland ]] && return 0
    poll "the game's window" find_game_window
    echo "[${SECONDS}s] game window $game_window"
    timeout 10 xdotool windowactivate --sync "$game_window" >/dev/null 2>&1 ||
        timeout 10 xdotool windowfocus --sync "$game_window" ||
        fail "could not give the game's window the keyboard focus"
}

# --- The play-through ---------------------------------------------------------

# On Wayland each wtype is a keyboard of its own, which goes when it ends (and
# with it any key it holds). A key sent the moment its keyboard comes, before
# the compositor has given that keyboard to the window, is lost (seen with sway),
# so each wtype waits a moment before its first key, holds a key as a finger
# would, and steering while firing is one wtype.
press() {
    if [[ $SESSION == wayland ]]; then
        wtype -s 200 -P "$1" -s 100 -p "$1" -s 100
    else
        xdotool key "$1"
    fi
}

hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

fly_and_fire() {
    if [[ $SESSION == wayland ]]; then
        wtype -s 200 -P Left -s 400 -p Left -P Right -s 400 -p Right -P z -P Up -s 200 -p Up \
            -P Down -s 200 -p Down -p z -s 100
        return
    fi
    hold Left 0.4
    hold Right 0.4
    xdotool keydown z
    hold Up 0.2
    hold Down 0.2
    xdotool keyup z
}

game_ended() {
    ! kill -0 "$game_pid" 2>/dev/null
}

# A field of the frame counter's line (swaps, pixel or pixel_since).
swap_field() {
    local -a words
    read -ra words <"$WORK/swaps"
    local i
    for ((i = 0; i + 1 < ${#words[@]}; i += 2)); do
        if [[ ${words[i]} == "$1" ]]; then
            echo "${words[i + 1]}"
            return 0
        fi
    done
    echo "none"
}

game_stopped() {
    [[ $(ps -o stat= -p "$game_pid" 2>/dev/null) == T* ]]
}

# Esc in the level, with the title looked for in the frames that follow it.
# The game is held still while the key goes in, so the frame count starts
# from the last frame of the level; the counter notes the frame at which the
# watched spot of the window last changed, which is the title's first frame.
leave_level_counting_frames() {
    kill -STOP "$game_pid"
    poll "the game to hold still" game_stopped
    press Escape
    local before level_pixel
    before=$(swap_field swaps) level_pixel=$(swap_field pixel)
    kill -CONT "$game_pid"
    expect title-again title_shown "the title screen after Esc in the level"
    local since title_pixel
    since=$(swap_field pixel_since) title_pixel=$(swap_field pixel)
    if [[ $title_pixel == "$level_pixel" || $since == none ]]; then
        fail "the watched spot ($WATCH_X,$WATCH_Y) looks the same in the level and on the title ($title_pixel): the frames to the title cannot be counted"
    fi
    local frames=$((since - before))
    echo "[${SECONDS}s] the title came $frames frames after Esc in the level"
    if ((frames > 2)); then
        fail "the title showed $frames frames after Esc in the level, expected within 2"
    fi
}

if [[ $SESSION == wayland ]]; then
    echo "[${SECONDS}s] Wayland compositor $WAYLAND_DISPLAY"
else
    start_x "${SCREEN_W}x${SCREEN_H}"
    echo "[${SECONDS}s] X server on $DISPLAY with openbox"
fi
start_game

expect splash splash_shown "the splash screen"
# Enter skips the splash; should the splash have ended on its own meanwhile (a
# slow screenshot on a busy machine), the title takes no Enter, where a Space
# would go on to the instructions.
press Return
expect title title_shown "the title screen's prompts"
press space
expect instructions instructions_shown "the instructions screen"
press space
expect level level_with_full_health "the level's HUD at full health"

# Fly about and fire; the HUD stays drawn over whatever happens.
fly_and_fire
expect level-played bars_dark "the HUD's dark bars after flying and firing"

if [[ -n $COUNTER ]]; then
    leave_level_counting_frames
else
    press Escape
    expect title-again title_shown "the title screen after Esc in the level"
fi
press Escape
poll "the game to end after Esc on the title" game_ended

status=0
wait "$game_pid" || status=$?
game_pid=""
if ((status != 0)); then
    fail "the game ended with status $status after Esc on the title, expected 0"
fi
if grep -q -E "ERROR: AddressSanitizer|runtime error:" "$WORK/game.log"; then
    fail "the game reported a sanitizer error (see $WORK/game.log)"
fi
echo "PASS: splash, title prompts, instructions, HUD bars and health bar, exit status 0"
