#!/usr/bin/env bash
# The page's figures (page.cjs): transfer on a first and a later visit, load to the title,
# frames per second in play and the longest frame, in Chromium, in Firefox (in a window
# on an Xvfb started here and stopped whatever happens) and in Chromium with its CPU
# slowed four times, over ROUNDS rounds (3 by default). Needs scripts/web.sh done.
# NETWORK=1: a phone's first visit on Fast 4G and Slow 4G with the CPU slowed four times
# instead (bytes before the game runs, first paint, the game running, the title, the
# largest file, the whole first visit and a later one). WEB_DIR names another build of
# the page to measure (build/web by default).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
ROUNDS=${ROUNDS:-3}
WORK=$ROOT/build/web-bench/page
mkdir -p "$WORK"

fail() {
    echo "FAIL: $1" >&2
    exit 1
}
# shellcheck source=../../tests/e2e/game_session.sh
source tests/e2e/game_session.sh

bash tests/web/install.sh "$ROOT/build/web-bench/modules" >/dev/null
start_x 1280x1024
node bench/web/page.cjs "${WEB_DIR:-build/web}" "$ROOT/build/web-bench/modules" "$WORK/run" "$ROUNDS" &
own_pids+=("$!")
wait "$!"
