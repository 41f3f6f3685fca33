#!/usr/bin/env bash
# Plays the web build in WebKit (webkit.cjs): WebKitGTK's MiniBrowser, driven by
# WebKitWebDriver, in a window on an Xvfb (with openbox) started here. The driver runs
# in a process group of its own, and so do the browser and WebKit's web and network
# processes it starts: the whole group is stopped whatever happens, and then the X
# server (tests/e2e/game_session.sh).
#   webkit.sh WEB_DIR MODULES_DIR WORK_DIR
set -euo pipefail
# shellcheck source=window_test.sh
source "$(dirname "$0")/window_test.sh" "$@"
require_tools Xvfb openbox xdotool node setsid
command -v WebKitWebDriver >/dev/null ||
    fail "WebKitWebDriver is missing (scripts/setup-web.sh installs webkit2gtk-driver)"
export MINIBROWSER=${MINIBROWSER:-/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser}
[[ -x $MINIBROWSER ]] || fail "$MINIBROWSER is missing (it comes with libwebkit2gtk-4.1-0)"

driver_group=""
group_alive() {
    kill -0 -- "-$driver_group" 2>/dev/null
}
# Asked politely first; killed if anything of it is left after five seconds.
stop_driver() {
    [[ -n $driver_group ]] || return 0
    kill -TERM -- "-$driver_group" 2>/dev/null || true
    local tries
    for ((tries = 0; tries < 50; tries++)); do
        group_alive || break
        sleep 0.1
    done
    group_alive && kill -KILL -- "-$driver_group" 2>/dev/null
    driver_group=""
}
trap 'stop_driver; stop_everything' EXIT

start_x 1600x1200
port=$(node -e 'const s = require("node:net").createServer().listen(0, "127.0.0.1", () => {
    console.log(s.address().port); s.close(); });')
# Started from a script, setsid makes the driver the leader of a new group at once.
setsid WebKitWebDriver --port="$port" >"$WORK/driver.log" 2>&1 &
driver_group=$!
own_pids+=("$driver_group")
[[ $(ps -o pgid= -p "$driver_group" | tr -d ' ') == "$driver_group" ]] ||
    fail "WebKitWebDriver is not in a process group of its own"
# In the background, so a signal to this script stops it and then the rest at once.
node "$here/webkit.cjs" "$web" "$modules" "$WORK/run" "$port" &
own_pids+=("$!")
wait "$!"
