#!/usr/bin/env bash
# Sets everything up, builds and runs every test (the web build in a real
# browser, the Windows build under Wine and the portable Linux build in Debian
# roots and on Wayland among them), then runs them once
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
skipped=()
windows=0
BRINDLEWICK_WINDOWS_DATA="$PWD/build/debug" scripts/windows.sh || windows=$?
if [ "$windows" -eq 3 ]; then
    echo "SKIPPED: the Windows build and its tests (label windows), for want of the tarball above" >&2
    skipped+=(windows)
elif [ "$windows" -ne 0 ]; then
    exit "$windows"
fi
# The portable Linux tarball from the same data, for its tests in Debian roots and on
# Wayland (label linux); only a missing SDL or OpenAL Soft tarball leaves them out.
linux=0
BRINDLEWICK_LINUX_DATA="$PWD/build/debug" scripts/linux.sh || linux=$?
if [ "$linux" -eq 3 ]; then
    echo "SKIPPED: the portable Linux build and its tests (label linux), for want of the tarball above" >&2
    skipped+=(linux)
elif [ "$linux" -ne 0 ]; then
    exit "$linux"
fi
skip=()
if [ ${#skipped[@]} -gt 0 ]; then
    skip=(-LE "$(IFS='|'; echo "${skipped[*]}")")
fi
ctest --preset debug "${skip[@]}"
# The file loaders under libFuzzer for a short, fixed time each.
scripts/fuzz.sh 20
cmake --preset asan >/dev/null
cmake --build --preset asan
# The browser runs the web build, Wine the Windows build, and the Debian roots and sway
# the portable tarball: none of them has a sanitized form.
ctest --preset asan -LE 'web|windows|linux'
