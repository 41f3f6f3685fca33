#!/usr/bin/env bash
# The desktop play-through (tests/e2e/playthrough.sh) on the Windows build: the
# zip unpacked into a folder named with a space and letters outside ASCII, the
# game run under Wine in a virtual X screen with openbox. Splash, the title's
# prompts in their colours, instructions, a level played with the arrows and Z,
# the HUD, Esc to the title and Esc again out with status 0; any Wine fault on
# the way fails it.
#
# Usage: playthrough.sh ZIP WORK_DIR
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 ZIP WORK_DIR" >&2
    exit 2
fi
readonly ZIP=$1
WORK=$(realpath -m "$2")
readonly WORK
HERE=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    echo "Logs and screenshots are in $WORK" >&2
    exit 1
}
[[ -f $ZIP ]] || fail "no Windows build at $ZIP: scripts/windows.sh makes it"
rm -rf "$WORK"
mkdir -p "$WORK"

source "$HERE/../e2e/game_session.sh"
source "$HERE/wine_session.sh"
prepare_run "$ZIP" Xvfb openbox xdotool import convert unzip
# Wine takes longer than the Linux game to bring up its window.
STAGE_TIMEOUT=${STAGE_TIMEOUT:-90} bash "$HERE/../e2e/playthrough.sh" "$(wine_wrapper)" \
    "$WORK/playthrough"
check_no_wine_fault "$WORK/playthrough/game.log" "the play-through"
echo "PASS: the Windows build's play-through under Wine, from $GAME_DIR"
