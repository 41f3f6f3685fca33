#!/usr/bin/env bash
# What the browser tests that play in a window share (firefox.sh, webkit.sh), sourced
# with their arguments: WEB_DIR MODULES_DIR WORK_DIR as web, modules and WORK (made
# afresh), here (this folder), fail, and the X session of tests/e2e/game_session.sh,
# stopped whatever happens.
if [[ $# -ne 3 ]]; then
    echo "usage: $0 WEB_DIR MODULES_DIR WORK_DIR" >&2
    exit 2
fi
# shellcheck disable=SC2034 # for the script that sources this
web=$1 modules=$2 WORK=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$WORK"
mkdir -p "$WORK"

fail() {
    echo "FAIL: $1" >&2
    exit 1
}

# shellcheck source=../e2e/game_session.sh
source "$here/../e2e/game_session.sh"
