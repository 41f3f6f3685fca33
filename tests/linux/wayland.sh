#!/usr/bin/env bash
# The portable Linux build on Wayland with no X server at all: sway on its headless
# backend, as an ordinary user, DISPLAY unset, keys from wtype, screenshots by grim.
#   - playthrough: the desktop play-through (tests/e2e/playthrough.sh);
#   - keyboards_and_full_screen: the title full screen; twenty short-lived virtual
#     keyboards coming and going while it shows; Ctrl+F to a window and back to
#     full screen, the title filling the output each time; Esc out with status 0;
#   - compositor_lost: sway killed during a level ends the game at once with a
#     line saying so and status 1, never a hang.
# No run may print anything of xkbcommon's (its compose table, its keymaps).
#
# Usage: wayland.sh TARBALL WORK_DIR [CASE...]
#
# Runs as root: the game and the compositor play as nobody, from a folder under
# /tmp (named with a space and letters outside ASCII) that any user can reach, in a
# process namespace of their own, so everything they start ends with this script.
# Logs and screenshots are copied to WORK_DIR at the end.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
readonly HERE

if [[ ${1:-} == --inside ]]; then
    # --- As the player, in the namespace ------------------------------------------
    shift
    readonly GAME=$1 WORK=$2
    shift 2
    CASES=("$@")
    STAGE_TIMEOUT=${STAGE_TIMEOUT:-90}
    log=""
    fail() {
        echo "FAIL: $*" >&2
        if [[ -n $log && -f $log ]]; then
            echo "--- game output (last 20 lines) ---" >&2
            tail -n 20 "$log" >&2
        fi
        exit 1
    }
    source "$HERE/../e2e/game_session.sh"
    require_tools sway wtype grim swaymsg convert python3

    sway_pid=""
    sway_up() {
        [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && SWAYSOCK=$(find "$XDG_RUNTIME_DIR" \
            -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit) && [[ -n $SWAYSOCK ]] &&
            SWAYSOCK=$SWAYSOCK swaymsg -t get_version >/dev/null 2>&1
    }
    start_sway() {
        printf 'output HEADLESS-1 resolution 1024x768\ndefault_border none\nxwayland disable\n' \
            >"$WORK/sway.conf"
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
            sway -c "$WORK/sway.conf" >>"$WORK/sway.log" 2>&1 &
        sway_pid=$!
        own_pids+=("$sway_pid")
        export WAYLAND_DISPLAY=wayland-1
        poll "sway to start" sway_up
        SWAYSOCK=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
        export SWAYSOCK
    }

    take_shot() {
        shot="$WORK/$1.ppm"
        grim -t ppm "$shot"
    }
    source "$HERE/../e2e/screen_checks.sh"

    source "$HERE/../e2e/game_cases.sh"
    # As the play-through presses keys: a moment for the keyboard to reach the window.
    press() { wtype -s 200 "$@" -s 100; }
    skip_to_title() {
        title_shown && return 0
        press -P Return -s 100 -p Return
        return 1
    }
    # The game's window in sway's tree: its full-screen mode (1 or 0).
    full_screen_mode() {
        swaymsg -t get_tree | python3 -c '
import json, sys
def find(node):
    if node.get("app_id") == "brindlewick" or node.get("name", "").startswith("Brindlewick"):
        return node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = find(child)
        if found:
            return found
window = find(json.load(sys.stdin))
print(window["fullscreen_mode"] if window else "none")'
    }
    in_mode() {
        local want=$1 mode
        mode=$(full_screen_mode)
        [[ $mode == "$want" ]] || {
            why="the window's full-screen mode is $mode, expected $want"
            return 1
        }
        title_shown
    }
    # Ctrl+F until the window is in full-screen mode MODE. Under sway one Ctrl+F
    # soon after the window first leaves full screen is now and then not acted on
    # (seen about once in six runs), so a press that changed nothing within five
    # seconds is made again, twice at most.
    switch_to() {
        local want=$1 tries end
        for ((tries = 0; tries < 3; tries++)); do
            press -P Control_L -s 100 -P f -s 100 -p f -p Control_L
            end=$((SECONDS + 5))
            while ((SECONDS < end)); do
                [[ $(full_screen_mode) == "$want" ]] && return 0
                sleep 0.2
            done
        done
    }
    # Nothing of xkbcommon's on the game's standard error.
    check_quiet() {
        if grep -a -q -i -E 'xkbcommon|compose file' "$1"; then
            grep -a -i -E 'xkbcommon|compose file' "$1" | head -n 5 >&2
            fail "xkbcommon complained on the game's standard error ($1)"
        fi
    }

    playthrough() {
        BRINDLEWICK_SESSION=wayland bash "$HERE/../e2e/playthrough.sh" "$GAME" "$WORK/playthrough"
        check_quiet "$WORK/playthrough/game.log"
    }

    keyboards_and_full_screen() {
        start_game keyboards "$GAME"
        # The splash goes on to the title by itself: no keyboard has come yet.
        expect keyboards-full-screen "the title full screen" in_mode 1
        # Each holds Shift down the moment it comes, before the window has had any
        # keyboard's modifiers: SDL's Wayland keyboard crashed on that once.
        local i
        for ((i = 0; i < 20; i++)); do
            wtype -P Shift_L -s 20 -p Shift_L
        done
        expect keyboards-after "the title after twenty keyboards" in_mode 1
        switch_to 0
        expect keyboards-window "the title in a window after Ctrl+F" in_mode 0
        switch_to 1
        expect keyboards-full-screen-again "the title full screen after Ctrl+F again" in_mode 1
        press -P Escape -s 100 -p Escape
        expect_end 0 "Esc on the title"
        check_quiet "$log"
    }

    compositor_lost() {
        start_game lost "$GAME"
        expect lost-title "the title" skip_to_title
        press -P space -s 100 -p space
        expect lost-instructions "the instructions" instructions_shown
        press -P space -s 100 -p space
        expect lost-level "the level" level_with_full_health
        kill -KILL "$sway_pid"
        wait "$sway_pid" 2>/dev/null || true
        expect_end 1 "sway was killed during the level"
        grep -a -q "lost its display: the connection to the Wayland compositor is broken" "$log" ||
            fail "no line on standard error says the compositor was lost"
        rm -f "$XDG_RUNTIME_DIR"/wayland-1* "$XDG_RUNTIME_DIR"/sway-ipc.*
        start_sway
    }

    start_sway
    if ((${#CASES[@]} == 0)); then
        CASES=(playthrough keyboards_and_full_screen compositor_lost)
    fi
    for case_name in "${CASES[@]}"; do
        "$case_name"
    done
    echo "PASS: Wayland, no X server: ${CASES[*]}"
    exit 0
fi

# --- As root: the folder, the player and the namespace -----------------------------
if [[ $# -lt 2 ]]; then
    echo "usage: $0 TARBALL WORK_DIR [CASE...]" >&2
    exit 2
fi
readonly TARBALL=$1
WORK=$(realpath -m "$2")
readonly WORK
shift 2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ -f $TARBALL ]] || fail "no portable Linux build at $TARBALL: scripts/linux.sh makes it"
command -v setpriv >/dev/null || fail "setpriv is missing"
rm -rf "$WORK"
mkdir -p "$WORK"
source "$HERE/portable_session.sh"

PLAY=$(mktemp -d /tmp/brindlewick-wayland.XXXXXX)
readonly PLAY
namespace_pid=""
finish() {
    local status=$?
    [[ -n $namespace_pid ]] && kill "$namespace_pid" 2>/dev/null
    wait 2>/dev/null
    cp -r "$PLAY/work/." "$WORK/" 2>/dev/null || true
    rm -rf "$PLAY"
    ((status == 0)) || echo "Logs and screenshots are in $WORK" >&2
    exit "$status"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

chmod 755 "$PLAY"
unpack_game "$TARBALL" "$PLAY"
chmod -R a+rX "$PLAY"
mkdir -p "$PLAY/home" "$PLAY/run" "$PLAY/work"
chown "$PLAYER_ID:$PLAYER_ID" "$PLAY/home" "$PLAY/run" "$PLAY/work"
chmod 700 "$PLAY/run"
# The scripts too, where the player can read them.
mkdir -p "$PLAY/tests" && cp -r "$HERE/../e2e" "$HERE/../linux" "$PLAY/tests/"
chmod -R a+rX "$PLAY/tests"

env -i HOME="$PLAY/home" XDG_RUNTIME_DIR="$PLAY/run" PATH=/usr/local/bin:/usr/bin:/bin \
    LANG=C.UTF-8 unshare --pid --fork --kill-child --mount-proc \
    setpriv --reuid="$PLAYER_ID" --regid="$PLAYER_ID" --clear-groups \
    bash "$PLAY/tests/linux/wayland.sh" --inside "$GAME" "$PLAY/work" "$@" &
namespace_pid=$!
status=0
wait "$namespace_pid" || status=$?
namespace_pid=""
exit "$status"
