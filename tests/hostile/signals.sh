#!/usr/bin/env bash
# A request to quit (SIGTERM, SIGINT, SIGHUP) in every state of the game:
# start-up while long picture decodes hold it up, play, and the fatal-error
# message box, which blocks in a loop of its own (in a child process). Each
# ends the game with status 0 within two seconds, the box with it.
# Usage: signals.sh GAME MAKE_PNG WORK_DIR
source "$(dirname "$0")/cases.sh" "$@"

run_cases \
    "SIGTERM in start-up, big pictures decoding|big_pictures|plain|window|TERM|0|" \
    "SIGTERM during play|intact|plain|splash|TERM|0|" \
    "SIGINT during play|intact|plain|splash|INT|0|" \
    "SIGHUP during play|intact|plain|splash|HUP|0|" \
    "SIGTERM in the fatal-error message|no_logo|plain|message_box|TERM|0|" \
    "SIGHUP in the fatal-error message|no_logo|plain|message_box|HUP|0|"
