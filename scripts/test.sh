#!/usr/bin/env bash
# Sets everything up, builds and runs every test (the web build in a real
# browser and the Windows build under Wine among them), then runs them once
# more under AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzes the
# loaders for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset debug >/dev/null
cmake --build --preset debug
# The web build, packing the data the debug build generated, for the browser test.
BRINDLEWICK_WEB_DATA="$PWD/build/debug/Data" scripts/web.sh
# The Windows zip from the same data, for its tests under Wine (label windows).
BRINDLEWICK_WINDOWS_DATA="$PWD/build/debug" scripts/windows.sh
ctest --preset debug
# The file loaders under libFuzzer for a short, fixed time each.
scripts/fuzz.sh 20
cmake --preset asan >/dev/null
cmake --build --preset asan
# The browser runs the web build, and Wine the Windows build: neither has a sanitized form.
ctest --preset asan -LE 'web|windows'
