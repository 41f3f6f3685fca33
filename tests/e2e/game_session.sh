# Shared by the scripts that run the built game for real in a virtual X
# screen: starting and stopping Xvfb with openbox, polling with a deadline,
# making a copy of the game with a data folder of its own, and stopping every
# process they started whatever happens (a trap on EXIT).
#
# Source it after setting WORK (a scratch folder that exists) and defining
# fail MESSAGE (reports and exits non-zero); STAGE_TIMEOUT may be set.

# A loaded machine (two browser tests beside this one) can take most of a minute to
# start openbox: each stage waits this long before it fails.
STAGE_TIMEOUT=${STAGE_TIMEOUT:-90}
xvfb_pid=""
wm_pid=""
# Every other process of ours (games, helpers): stopped at exit.
own_pids=()

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || {
            echo "FAIL: $tool is missing (scripts/setup.sh installs it)" >&2
            exit 1
        }
    done
}

# True while PID is one of this shell's children and has not ended. Only a
# child is ever signalled, so a number the system has since given to another
# program is left alone.
running() {
    local pid=$1 parent state
    [[ -n $pid ]] || return 1
    read -r parent state < <(ps -o ppid=,stat= -p "$pid" 2>/dev/null) || return 1
    [[ $parent == "$$" && $state != Z* ]]
}

# Ends a process of ours: asked politely first, killed if it has not gone
# within five seconds (a hung process must not hang the test).
stop() {
    local pid=$1 tries
    [[ -n $pid ]] || return 0
    if running "$pid"; then
        kill "$pid" 2>/dev/null || true
        for ((tries = 0; tries < 50; tries++)); do
            running "$pid" || break
            sleep 0.1
        done
        running "$pid" && kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null || true
}

stop_x() {
    stop "$wm_pid"
    stop "$xvfb_pid"
    wm_pid="" xvfb_pid=""
}

stop_everything() {
    local pid
    for pid in "${own_pids[@]}"; do
        stop "$pid"
    done
    own_pids=()
    stop_x
}
trap stop_everything EXIT
# Killed or interrupted, the script still goes through its EXIT trap.
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# Runs "$@" until it succeeds; fails naming WHAT after STAGE_TIMEOUT seconds.
poll() {
    local what=$1
    shift
    local end=$((SECONDS + STAGE_TIMEOUT))
    until "$@"; do
        if ((SECONDS >= end)); then
            fail "timed out after ${STAGE_TIMEOUT}s waiting for $what"
            return 1
        fi
        sleep 0.1
    done
}

display_number_written() {
    [[ $(cat "$WORK/display" 2>/dev/null) =~ ^[0-9]+$ ]]
}

window_manager_running() {
    # Answered only once a window manager has published its desktops.
    xdotool get_num_desktops >/dev/null 2>&1
}

# An X server of WIDTHxHEIGHT with openbox on it, as DISPLAY.
start_x() {
    local size=${1:-1024x768}
    stop_x
    rm -f "$WORK/display"
    # -displayfd picks a free display number, so parallel runs do not collide.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -br \
        3>"$WORK/display" 2>>"$WORK/xvfb.log" &
    xvfb_pid=$!
    poll "Xvfb to report its display number" display_number_written || return 1
    DISPLAY=":$(cat "$WORK/display")"
    export DISPLAY
    openbox --sm-disable >>"$WORK/openbox.log" 2>&1 &
    wm_pid=$!
    poll "openbox to manage the screen" window_manager_running
}

# A copy of GAME in DIR with a data folder of its own (hard links where the
# file system allows, so it is cheap); a file to break is replaced, never
# written through a link. Prints the copy's path.
copy_game() {
    local game=$1 dir=$2
    rm -rf "$dir"
    mkdir -p "$dir"
    cp -l "$game" "$dir/" 2>/dev/null || cp "$game" "$dir/"
    cp -al "$(dirname "$game")/Data" "$dir/Data" 2>/dev/null ||
        cp -a "$(dirname "$game")/Data" "$dir/Data"
    echo "$dir/$(basename "$game")"
}

# Starts the game (COMMAND...: the game, or a wrapper that execs it) in the
# background with its output in LOG; sets game_pid.
#
# In the sanitized build the leak check is off for these runs: D-Bus, which
# SDL's X11 video opens, keeps blocks it never frees until exit, and some of
# them are allocated in code without frame pointers, so no suppression can
# name them. Memory errors and undefined behaviour still end the run (and
# fail it); our own leaks are checked by the headless tests and the soak,
# which run with the leak check on.
game_pid=""
launch_game() {
    local log=$1
    shift
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" >"$log" 2>&1 &
    game_pid=$!
    own_pids+=("$game_pid")
}

# The game's visible windows (its message boxes too), one id a line.
game_windows() {
    xdotool search --onlyvisible --name '^Brindlewick' 2>/dev/null
}
