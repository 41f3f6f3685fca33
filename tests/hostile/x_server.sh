#!/usr/bin/env bash
# The display lost under the game: the X server killed, or the game's own
# connection to it dropped, in play and while the fatal-error message shows.
# Each ends the game within two seconds with status 1 and a line saying so,
# and nothing of it runs on.
# Usage: x_server.sh GAME MAKE_PNG WORK_DIR
source "$(dirname "$0")/cases.sh" "$@"

run_cases \
    "X server killed during play|intact|plain|splash|kill_x|1|lost its display" \
    "X server killed in the fatal-error message|no_logo|plain|message_box|kill_x|1|lost its display" \
    "connection dropped (xdotool windowkill)|intact|plain|splash|windowkill|1|lost its display"
