#!/usr/bin/env bash
# Sets everything up, builds and runs every test (the web build in a real
# browser among them), then runs them once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, and fuzzes the loaders for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
# The web build, packing the data the debug build generated, for the browser test.
BRINDLEWICK_WEB_DATA="$PWD/build/debug/Data" scripts/web.sh
ctest --preset debug
# The file loaders under libFuzzer for a short, fixed time each.
scripts/fuzz.sh 20
cmake --preset asan >/dev/null
cmake --build --preset asan
# The browser runs the web build, which has no sanitized form.
ctest --preset asan -LE web
