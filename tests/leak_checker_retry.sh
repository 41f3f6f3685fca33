#!/usr/bin/env bash
# Runs one unit test of the sanitized build (the command line given). Now and
# then the leak checker's own tracer thread crashes at exit, after the test
# has passed ("LeakSanitizer has encountered a fatal error", with no leak
# report); that says nothing about the game, so the test then runs once more.
# A leak, a memory error, undefined behaviour or a failed test is never run
# again: its status stands.
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$@" >"$out" 2>&1
status=$?
cat "$out"
readonly CHECKER_CRASHED='LeakSanitizer has encountered a fatal error'
readonly REAL_FAULT='detected memory leaks|ERROR: AddressSanitizer|runtime error:|\[  FAILED  \]'
if ((status != 0)) && grep -q "$CHECKER_CRASHED" "$out" && ! grep -q -E "$REAL_FAULT" "$out"; then
    echo "The leak checker crashed on its own after the test; running it once more."
    "$@"
    exit
fi
exit "$status"
