#!/usr/bin/env bash
# Plays the web build in Firefox (playthrough.cjs firefox): headless, Firefox offers no
# WebGL 2, so it plays in a window on an Xvfb (with openbox) started here and stopped
# whatever happens, as the desktop play-through's is (tests/e2e/game_session.sh).
#   firefox.sh WEB_DIR MODULES_DIR WORK_DIR
set -euo pipefail
# shellcheck source=window_test.sh
source "$(dirname "$0")/window_test.sh" "$@"
require_tools Xvfb openbox xdotool node
[[ -x ${FIREFOX:-/usr/bin/firefox-esr} ]] || fail "Firefox is missing (scripts/setup-web.sh installs firefox-esr)"

start_x 1280x1024
# In the background, so a signal to this script stops it and then the X server at once.
node "$here/playthrough.cjs" "$web" "$modules" "$WORK/run" firefox &
own_pids+=("$!")
wait "$!"
