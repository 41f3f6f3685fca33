# Shared by the Windows tests: the zip unpacked into a folder whose name has a
# space and letters outside ASCII, a Wine prefix of the test's own under WORK,
# and a wrapper that starts the unpacked game under Wine, for the desktop tests'
# scripts to run as they run the Linux game. Every Wine process of the prefix
# (wineserver, the game, services.exe, winedevice.exe, explorer.exe...) is ended
# whatever happens.
#
# Source it after game_session.sh, with WORK set and fail defined.

# Wine reads Unix file names in the locale's character set: UTF-8 (Debian always
# has C.UTF-8), as the unpacked folder's name is written, whatever the caller's.
export LC_ALL=C.UTF-8
# Wine's own chatter off, its errors kept: the checks below look for its faults.
export WINEDEBUG=fixme-all
# No Mono or Gecko installers, no menu entries written into the home folder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEPREFIX=$WORK/prefix
export WINEARCH=win64

WINE=$(command -v wine || true)
WINESERVER=$(command -v wineserver || true)
[[ -n $WINE && -n $WINESERVER ]] || {
    echo "FAIL: Wine is missing (scripts/setup-windows.sh installs it)" >&2
    exit 1
}

# Ends every process of the prefix; nothing to do (and no failure) when Wine's
# server has ended already.
stop_wine() {
    if [[ -d $WINEPREFIX ]]; then
        "$WINESERVER" -k >/dev/null 2>&1 || true
    fi
}
# Before game_session.sh's own clean-up: the X server goes last.
trap 'stop_wine; stop_everything' EXIT

# The prefix, made before any X server is up, so its first start shows no window.
make_prefix() {
    local display=${DISPLAY:-}
    unset DISPLAY
    "$WINE" wineboot --init >"$WORK/wineboot.log" 2>&1 ||
        fail "Wine could not make its prefix (see $WORK/wineboot.log)"
    "$WINESERVER" -w
    [[ -n $display ]] && export DISPLAY=$display
    return 0
}

# Unpacks ZIP into WORK/"Jürgen Ωmega"/ and sets GAME_DIR to the game's folder
# (the one that holds brindlewick.exe) and GAME_EXE to the program.
GAME_DIR="" GAME_EXE=""
unpack_game() {
    local zip=$1
    local into="$WORK/Jürgen Ωmega"
    rm -rf "$into"
    mkdir -p "$into"
    unzip -q "$zip" -d "$into" || fail "cannot unpack $zip"
    GAME_EXE=$(find "$into" -name brindlewick.exe -print -quit)
    [[ -n $GAME_EXE ]] || fail "no brindlewick.exe in $zip"
    GAME_DIR=$(dirname "$GAME_EXE")
}

# What every Windows test does first: the tools it names checked, the prefix made
# and ZIP unpacked (GAME_DIR, GAME_EXE).
prepare_run() {
    local zip=$1
    shift
    require_tools "$@"
    make_prefix
    unpack_game "$zip"
}

# A script that runs the unpacked game under Wine, in place of the Linux game
# (the process it starts is the game itself, with the game's exit status).
wine_wrapper() {
    local wrapper=$WORK/brindlewick-under-wine
    cat >"$wrapper" <<WRAPPER
#!/bin/sh
exec "$WINE" "$GAME_EXE"
WRAPPER
    chmod +x "$wrapper"
    echo "$wrapper"
}

# Fails when LOG holds a Wine fault: a crash, an exception nobody handled, or
# a library the program could not load.
readonly WINE_FAULTS='Unhandled exception|Unhandled page fault|err:seh|err:module|wine: Call from|Backtrace:|stack overflow|wine client error|Assertion .* failed'
check_no_wine_fault() {
    local log=$1 what=$2
    if grep -a -q -E "$WINE_FAULTS" "$log"; then
        echo "--- Wine's faults in $log ---" >&2
        grep -a -E "$WINE_FAULTS" "$log" | head -n 20 >&2
        fail "Wine reported a fault in $what"
    fi
}
