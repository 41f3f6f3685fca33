#!/usr/bin/env bash
# Runs the browser build's link, leaving out the one notice it gives for every function
# of the wait list (cmake/WebWaitList.py) that the compiler inlined away: the list names
# every function of the game's folders, and those are simply not there to match.
set -o pipefail
"$@" 2> >(grep -v 'warning: Asyncify addlist contained a non-matching pattern' >&2)
