#!/usr/bin/env bash
# The portable Linux build played inside a clean Debian root that has only what a
# player's desktop has (the C library, Mesa's GL, the X11 and Wayland client
# libraries: no SDL, OpenAL, libpng, libvorbis or FreeType), in a virtual X screen
# on this machine, as an ordinary user, from a folder named with a space and
# letters outside ASCII that the game may not write to:
#   - playthrough: the desktop play-through (tests/e2e/playthrough.sh): the splash,
#     the title's prompts in their colours, the instructions, a level by the arrows
#     and Z, the HUD, Esc to the title and Esc again out with status 0;
#   - sound_heard: with OpenAL Soft's wave-file output chosen by the player's
#     alsoft.conf, the file holds the splash's jingle in its first seconds and the
#     title's music up to the end;
#   - missing_picture: a shared picture missing from Data/: its message in a
#     message box and on standard error, and status 1 once the box is closed;
#   - to_game_over: a level left to the aliens until the last life is lost, the
#     game-over screen, back to the title and out with status 0.
#
# Usage: root.sh TARBALL WORK_DIR SUITE [CASE...]
#   SUITE  the Debian release of the root (bullseye, trixie...)
#   CASE   the cases to run, by function name (all of them when none is named)
set -euo pipefail

if [[ $# -lt 3 ]]; then
    echo "usage: $0 TARBALL WORK_DIR SUITE [CASE...]" >&2
    exit 2
fi
readonly TARBALL=$1 SUITE=$3
WORK=$(realpath -m "$2")
shift 3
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
[[ -f $TARBALL ]] || fail "no portable Linux build at $TARBALL: scripts/linux.sh makes it"
rm -rf "$WORK"
mkdir -p "$WORK"

source "$HERE/../e2e/game_session.sh"
source "$HERE/portable_session.sh"
require_tools Xvfb openbox xdotool xwininfo import convert python3 debootstrap
ROOT=$(desktop_root "$SUITE")
readonly ROOT
unpack_game "$TARBALL" "$WORK"

# The root is a desktop's: none of the libraries the game brings.
brought=$(find "$ROOT/usr" "$ROOT/lib" \( -name 'libSDL2*' -o -name 'libopenal*' \
    -o -name 'libpng*' -o -name 'libvorbis*' -o -name 'libfreetype*' -o -name 'libepoxy*' \) \
    -print 2>/dev/null | head -n 5)
[[ -z $brought ]] || fail "the Debian $SUITE root is not a bare desktop: it holds $brought"

# --- Running the game ------------------------------------------------------------

take_shot() {
    shot="$WORK/$1.ppm"
    import -window root "$shot"
}
source "$HERE/../e2e/screen_checks.sh"
source "$HERE/../e2e/game_cases.sh"

# The title, skipping the splash with Enter as a player would.
skip_to_title() {
    title_shown && return 0
    xdotool key Return
    return 1
}

# --- The cases ---------------------------------------------------------------------

playthrough() {
    local wrapper
    wrapper=$(root_wrapper "$ROOT" "$GAME" "$WORK/home/playthrough" playthrough)
    bash "$HERE/../e2e/playthrough.sh" "$wrapper" "$WORK/playthrough"
}

title_and_sound_playing() {
    local wav=$1 seconds
    title_shown || return 1
    seconds=$(sound_seconds "$wav")
    # The splash's three seconds and some of the title's music.
    if ! awk -v s="$seconds" 'BEGIN { exit !(s >= 7) }'; then
        why="only ${seconds}s of sound written so far"
        return 1
    fi
}

sound_heard() {
    local home=$WORK/home/sound wrapper
    mkdir -p "$home/.config"
    # The player's own configuration, where OpenAL Soft looks for it.
    printf '[general]\ndrivers=wave\n\n[wave]\nfile=/tmp/home/sound.wav\n' \
        >"$home/.config/alsoft.conf"
    wrapper=$(root_wrapper "$ROOT" "$GAME" "$home" sound)
    local wav=$home/sound.wav
    start_x 1024x768
    start_game sound "$wrapper"
    focus_game
    expect sound-title "the title with its music playing" title_and_sound_playing "$wav"
    xdotool key Escape
    expect_end 0 "Esc on the title, with sound"
    local ran=$((SECONDS - started_at)) seconds
    seconds=$(sound_seconds "$wav")
    heard "$wav" 0.2 2.5 "the splash's jingle"
    heard "$wav" "$(awk -v s="$seconds" 'BEGIN { print s - 2 }')" "$seconds" "the title's music"
    # The sound is written as it is played: no more of it than the game ran.
    awk -v s="$seconds" -v r="$ran" 'BEGIN { exit !(s <= r + 2) }' ||
        fail "the sound is ${seconds}s long, but the game ran only ${ran}s"
    echo "[${SECONDS}s] ${seconds}s of sound in ${ran}s of play"
}

# SDL's message box is a window of its own, named as the game's, smaller than the
# game's screen; xdotool's search does not see it.
message_box=""
box_and_line_shown() {
    grep -a -q "Error loading image Data/Images/background.png" "$log" || {
        why="no line \"Error loading image Data/Images/background.png\" on standard error"
        return 1
    }
    local id
    while read -r id; do
        local w h
        read -r w h <<<"$(xwininfo -id "$id" | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w, h}')"
        if ((w > 0 && w < 1024 && h > 0 && h < 768)); then
            message_box=$id
            return 0
        fi
    done < <(xwininfo -root -tree 2>/dev/null | awk '/^ *0x[0-9a-f]+ "Brindlewick/ {print $1}')
    why="no message box among the game's windows"
    return 1
}

missing_picture() {
    local copy="$UNPACKED/no background" wrapper
    cp -a "$GAME_DIR" "$copy"
    rm "$copy/Data/Images/background.png"
    wrapper=$(root_wrapper "$ROOT" "$copy/brindlewick" "$WORK/home/missing" missing)
    start_x 1024x768
    start_game missing-picture "$wrapper"
    expect missing-picture "the message box of the missing picture" box_and_line_shown
    timeout 10 xdotool windowactivate --sync "$message_box" >/dev/null 2>&1 ||
        timeout 10 xdotool windowfocus --sync "$message_box" || true
    xdotool key Return
    expect_end 1 "closing the missing picture's message box"
}

# The game-over screen's heading, "Game Over" in (255,50,50) near the top.
game_over_shown() {
    local count box
    read -r count box <<<"$(match_colours "${SCREEN_W}x100+0+40" 6% "255,50,50")"
    if ((${count:-0} < 1000)); then
        why="expected the heading's colour (255,50,50) on rows 40..139, seen ${count:-0} pixels of it"
        return 1
    fi
}

# A level left to the aliens and the clock until the last life is gone: the
# game-over screen (its picture found under the lower-case name it is asked for),
# Space back to the title, Esc out with status 0.
to_game_over() {
    local wrapper
    wrapper=$(root_wrapper "$ROOT" "$GAME" "$WORK/home/game-over" game-over)
    start_x 1024x768
    start_game game-over "$wrapper"
    focus_game
    expect over-title "the title" skip_to_title
    xdotool key space
    expect over-instructions "the instructions" instructions_shown
    xdotool key space
    expect over-level "the level" level_with_full_health
    # Three lives: at most a minute of the level's time and twice ten seconds more,
    # each loss followed by its death sequence.
    STAGE_TIMEOUT=240 expect game-over "the game-over screen" game_over_shown
    xdotool key space
    expect over-title-again "the title after the game-over screen" title_shown
    xdotool key Escape
    expect_end 0 "Esc on the title after the game ended"
}

if ((${#CASES[@]} == 0)); then
    CASES=(playthrough sound_heard missing_picture to_game_over)
fi
for case_name in "${CASES[@]}"; do
    "$case_name"
done
echo "PASS: Debian $SUITE: ${CASES[*]}"
