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
# Only a missing OpenAL Soft tarball leaves them out, and says so loudly.
skip=()
windows=0
BRINDLEWICK_WINDOWS_DATA="$PWD/build/debug" scripts/windows.sh || windows=$?
if [ "$windows" -eq 3 ]; then
    echo "SKIPPED: the Windows build and its tests (label windows), for want of the tarball above" >&2
    skip=(-LE windows)
elif [ "$windows" -ne 0 ]; then
    exit "$windows"
fi
ctest --preset debug "${skip[@]}"
# The file loaders under libFuzzer for a short, fixed time each.
scripts/fuzz.sh 20
cmake --preset asan >/dev/null
cmake --build --preset asan
# The browser runs the web build, and Wine the Windows build: neither has a sanitized form.
ctest --preset asan -LE 'web|windows'
