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
# Runs a build its tests need (COMMAND...); its status 3, a release tarball missing,
# leaves out the tests of LABEL and says so loudly; any other failure stops here.
skipped=()
build_or_skip() {
    local label=$1 what=$2 status=0
    shift 2
    "$@" || status=$?
    if [ "$status" -eq 3 ]; then
        echo "SKIPPED: $what and its tests (label $label), for want of the tarball above" >&2
        skipped+=("$label")
    elif [ "$status" -ne 0 ]; then
        exit "$status"
    fi
}
# The Windows zip from the same data, for its tests under Wine (label windows).
build_or_skip windows "the Windows build" env BRINDLEWICK_WINDOWS_DATA="$PWD/build/debug" \
    scripts/windows.sh
# The portable Linux tarball from the same data, for its tests in Debian roots and on
# Wayland (label linux).
build_or_skip linux "the portable Linux build" env BRINDLEWICK_LINUX_DATA="$PWD/build/debug" \
    scripts/linux.sh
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
