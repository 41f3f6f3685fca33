#!/usr/bin/env bash
# No display to be had, or none that can draw: the game says it cannot open
# its display and ends with status 1, in its own words (never a raw X error,
# never running on with no window); with OpenGL below 3.3 it also says in a
# message box what is missing and what to do, and ends once the box is closed;
# the off-screen driver the tests ask for by name still runs; a window
# destroyed from outside ends the game cleanly.
# Usage: display.sh GAME MAKE_PNG WORK_DIR
source "$(dirname "$0")/cases.sh" "$@"

readonly NO_DISPLAY='cannot open its display.*: no display found'
readonly REFUSED='cannot open its display: the X server refused'
readonly NO_GL_3_3='needs OpenGL 3.3 to draw'
run_cases \
    "no DISPLAY, no video driver named|intact|no_display|none|none|1|$NO_DISPLAY" \
    "DISPLAY naming a dead server|intact|dead_display|none|none|1|$NO_DISPLAY" \
    "SDL_VIDEODRIVER=offscreen asked for by name|intact|offscreen|gl|TERM|0|" \
    "indirect GLX|intact|indirect_glx|none|none|1|$REFUSED" \
    "no GL driver|intact|no_gl_driver|none|none|1|$REFUSED" \
    "OpenGL held to 3.2|intact|gl_3_2|lone_message_box|close_box|1|$NO_GL_3_3" \
    "OpenGL held to 2.1|intact|gl_2_1|lone_message_box|close_box|1|$NO_GL_3_3" \
    "window destroyed (xdotool windowclose)|intact|plain|splash|windowclose|0|its window was destroyed"
