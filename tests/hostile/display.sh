#!/usr/bin/env bash
# No display to be had, or none that can draw: the game says it cannot open
# its display and ends with status 1, in its own words (never a raw X error,
# never running on with no window); the off-screen driver the tests ask for by
# name still runs; a window destroyed from outside ends the game cleanly.
# Usage: display.sh GAME MAKE_PNG WORK_DIR
source "$(dirname "$0")/cases.sh" "$@"

readonly NO_DISPLAY='cannot open its display.*: no display found'
readonly REFUSED='cannot open its display: the X server refused'
run_cases \
    "no DISPLAY, no video driver named|intact|no_display|none|none|1|$NO_DISPLAY" \
    "DISPLAY naming a dead server|intact|dead_display|none|none|1|$NO_DISPLAY" \
    "SDL_VIDEODRIVER=offscreen asked for by name|intact|offscreen|gl|TERM|0|" \
    "indirect GLX|intact|indirect_glx|none|none|1|$REFUSED" \
    "no GL driver|intact|no_gl_driver|none|none|1|$REFUSED" \
    "window destroyed (xdotool windowclose)|intact|plain|splash|windowclose|0|its window was destroyed"
