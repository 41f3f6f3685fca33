# The table runner of the hostile-surroundings tests: each case runs a copy of
# the real game in a virtual X screen, waits for a moment of its life, does
# something hostile to it and checks how it ends. Sourced by the group
# scripts with their arguments:
#
#   source cases.sh GAME MAKE_PNG WORK_DIR
#   run_cases "CASE|DATA|LAUNCH|WAIT FOR|THEN|STATUS|STDERR" ...
#
#   DATA      intact, no_logo (a shared picture missing: the fatal-error
#             message box) or big_pictures (three shared pictures of
#             5000x5000 pixels, a start-up of long decodes)
#   LAUNCH    how the game is started: plain, no_display, dead_display,
#             offscreen, indirect_glx, no_gl_driver, gl_3_2 and gl_2_1 (Mesa
#             held to that OpenGL), no_file_writes, small_address_space
#   WAIT FOR  none, window, splash (its picture on screen), message_box,
#             lone_message_box (a box with no game window beside it) or gl
#             (a GL driver loaded); with a trailing "?" the game may also
#             end on its own meanwhile, and is then judged as it ended
#   THEN      none, kill_x (the X server killed), windowkill (the game's X
#             connection dropped), windowclose (its window destroyed),
#             close_box (Return in the message box), or a signal name (TERM,
#             INT, HUP) sent to the game
#   STATUS    the exit status expected, an extended regular expression
#   STDERR    an extended regular expression its output must match, or empty
#
# After THEN the game must end within ENDING_DEADLINE seconds (polled, not
# slept); a case with THEN none must end within STAGE_TIMEOUT. Every case
# also checks that the game left no process behind (a message box runs in a
# child process), never ended by a signal it did not expect, printed no raw
# X error, abort or sanitizer report, and said why in a line of its own when
# its status was not 0.
set -uo pipefail

if [[ $# -ne 3 ]]; then
    echo "usage: $0 GAME MAKE_PNG WORK_DIR" >&2
    exit 2
fi
readonly GAME=$1 MAKE_PNG=$2
# Absolute, as the game's copies are recognised by the path they run from.
WORK=$(realpath -m "$3")
readonly WORK
readonly ENDING_DEADLINE=2
readonly BIG_SIDE=5000
rm -rf "$WORK"
mkdir -p "$WORK"

failures=0
case_failed=""
fail() {
    # Inside a case: the case fails and the table goes on; outside: the end.
    if [[ -n ${case_dir:-} ]]; then
        case_failed="$*"
        return 1
    fi
    echo "FAIL: $*" >&2
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/game_session.sh"
require_tools Xvfb openbox xdotool xwininfo import convert

# --- Data folders -------------------------------------------------------------

data_intact() { :; }

data_no_logo() {
    rm -f "$1/Data/Images/logo.png"
}

data_big_pictures() {
    local big="$WORK/big.png" name
    [[ -f $big ]] || "$MAKE_PNG" "$big" "$BIG_SIDE" "$BIG_SIDE" || return 1
    for name in background explosion win; do
        rm -f "$1/Data/Images/$name.png"
        cp "$big" "$1/Data/Images/$name.png"
    done
}

# --- Ways to start it (each execs the game with its arguments) ----------------

launch_plain() { exec env -u SDL_VIDEODRIVER "$@"; }
launch_no_display() { exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@"; }
launch_dead_display() {
    local number=90
    while [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]]; do
        ((number++))
    done
    exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=":$number" "$@"
}
launch_offscreen() { exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$@"; }
launch_indirect_glx() { exec env -u SDL_VIDEODRIVER LIBGL_ALWAYS_INDIRECT=1 "$@"; }
launch_no_gl_driver() {
    mkdir -p "$WORK/no-drivers"
    exec env -u SDL_VIDEODRIVER LIBGL_DRIVERS_PATH="$WORK/no-drivers" "$@"
}
# Mesa's OpenGL held below what the game needs, as on a PC with only basic graphics.
launch_gl_held_to() {
    local gl=$1 glsl=$2
    shift 2
    exec env -u SDL_VIDEODRIVER MESA_GL_VERSION_OVERRIDE="$gl" MESA_GLSL_VERSION_OVERRIDE="$glsl" "$@"
}
launch_gl_3_2() { launch_gl_held_to 3.2 150 "$@"; }
launch_gl_2_1() { launch_gl_held_to 2.1 120 "$@"; }
launch_no_file_writes() {
    ulimit -f 0
    launch_plain "$@"
}
launch_small_address_space() {
    ulimit -v 500000
    launch_plain "$@"
}
launch_tiny_address_space() {
    ulimit -v 300000
    launch_plain "$@"
}

# --- Moments to wait for --------------------------------------------------------

seen_window() { [[ -n $(game_windows) ]]; }
# SDL's message box is a window of its own, named as the game's, that
# xdotool's search does not see.
named_windows() { xwininfo -root -tree 2>/dev/null | grep -E '^ *0x[0-9a-f]+ "Brindlewick'; }
seen_message_box() { (($(named_windows | grep -c .) >= 2)); }
# A box shown after the game's own window was closed again (or never made).
seen_lone_message_box() { (($(named_windows | grep -c .) == 1)) && [[ -z $(game_windows) ]]; }
seen_gl() { grep -q -E '/dri/[a-z_]+_dri\.so' "/proc/$game_pid/maps" 2>/dev/null; }

# The splash fades in from black: the screen is lit once start-up is over.
seen_splash() {
    local brightness
    brightness=$(import -window root ppm:- 2>/dev/null |
        convert - -colorspace gray -format '%[fx:round(mean*255)]' info: 2>/dev/null)
    ((${brightness:-0} >= 6))
}

# Polls for the moment; 0 when seen, 1 if the game ended first, 2 on time-out.
wait_for() {
    local what=$1 end=$((SECONDS + STAGE_TIMEOUT))
    until "seen_$what"; do
        running "$game_pid" || return 1
        ((SECONDS < end)) || return 2
        sleep 0.1
    done
}

# --- Hostile acts ---------------------------------------------------------------

do_none() { :; }
# Only the server (the game is not told); the rest of the session is
# stopped before the next case starts a new one.
do_kill_x() { kill "$xvfb_pid"; }
do_windowkill() { xdotool windowkill "$(game_windows | head -n 1)"; }
do_windowclose() { xdotool windowclose "$(game_windows | head -n 1)"; }
do_signal() { kill -s "$1" "$game_pid"; }
do_close_box() {
    local box
    box=$(named_windows | awk '{ print $1; exit }')
    timeout 10 xdotool windowactivate --sync "$box" >/dev/null 2>&1 ||
        timeout 10 xdotool windowfocus --sync "$box" || true
    xdotool key Return
}

# --- Judging the end ------------------------------------------------------------

# The processes still running the copy of the game in DIR (the game and any
# child it forked, which shows the same command line), one pid a line.
copies_running() {
    ps -eo pid=,args= | awk -v exe="$1/" 'index($2, exe) == 1 { print $1 }'
}

no_copies_running() { [[ -z $(copies_running "$1") ]]; }

# Polls until PID has ended or LIMIT seconds have passed; true if it ended.
ends_within() {
    local pid=$1 limit=$2 start
    start=$(date +%s%N)
    while running "$pid"; do
        (($(date +%s%N) - start < limit * 1000000000)) || return 1
        sleep 0.05
    done
}

readonly FORBIDDEN='X Error of failed request|terminate called|LLVM ERROR|Aborted|AddressSanitizer|runtime error:'
readonly OWN_LINE='^(Brindlewick V1\.0 |Runtime error: |Error loading )'

run_case() {
    local name=$1 data=$2 launch=$3 moment=$4 act=$5 status_re=$6 stderr_re=$7
    case_dir="$WORK/case$((++case_number))"
    case_failed=""
    game_pid=""
    local game log="$case_dir/game.log" ended_early=0 waited took status
    game=$(copy_game "$GAME" "$case_dir") && "data_$data" "$case_dir" ||
        fail "cannot make the game's copy"
    if [[ -z $case_failed && $launch != no_display && $launch != offscreen ]] &&
        ! running "$xvfb_pid"; then
        start_x
    fi
    [[ -n $case_failed ]] || launch_game "$log" "launch_$launch" "$game"
    if [[ -z $case_failed && $moment != none ]]; then
        wait_for "${moment%\?}"
        waited=$?
        if ((waited == 1)) && [[ $moment == *\? ]]; then
            ended_early=1
        elif ((waited == 1)); then
            fail "the game ended while waiting for its ${moment%\?}"
        elif ((waited == 2)); then
            fail "no ${moment%\?} after ${STAGE_TIMEOUT}s"
        fi
    fi
    if [[ -z $case_failed ]]; then
        local limit=$ENDING_DEADLINE start
        [[ $act == none ]] && limit=$STAGE_TIMEOUT
        if ((ended_early == 0)); then
            start=$(date +%s%N)
            case $act in
                TERM | INT | HUP) do_signal "$act" ;;
                *) "do_$act" ;;
            esac
        fi
        if ends_within "$game_pid" "$limit"; then
            took=$((($(date +%s%N) - ${start:-$(date +%s%N)}) / 1000000))
        else
            fail "still running ${limit}s after $act"
        fi
    fi
    # A case that failed may leave it running: stopped here, by its pid.
    [[ -z $case_failed ]] || stop "$game_pid"
    status=0
    [[ -z $game_pid ]] || wait "$game_pid" || status=$?
    if [[ -z $case_failed ]]; then
        if ! [[ $status =~ ^($status_re)$ ]]; then
            fail "ended with status $status, expected $status_re"
        elif [[ -n $stderr_re ]] && ! grep -q -E "$stderr_re" "$log"; then
            fail "no line matching '$stderr_re' in its output"
        elif grep -q -E "$FORBIDDEN" "$log"; then
            fail "printed '$(grep -m1 -E "$FORBIDDEN" "$log")'"
        elif ((status != 0)) && ! grep -q -E "$OWN_LINE" "$log"; then
            fail "ended with status $status and no line of its own saying why"
        elif ! ends_within_polling no_copies_running "$case_dir"; then
            fail "left a process behind: $(copies_running "$case_dir" | tr '\n' ' ')"
        fi
    fi
    # Whatever happened, nothing of this case runs on (by pid, ours only).
    local pid
    for pid in $(copies_running "$case_dir"); do
        kill -KILL "$pid" 2>/dev/null
    done
    local verdict=PASS outcome
    if [[ -n $case_failed ]]; then
        verdict=FAIL outcome=$case_failed
        ((failures++))
    else
        outcome="status $status"
        ((ended_early)) && outcome+=" (ended on its own)" || outcome+=" ${took}ms after $act"
        local said
        said=$(grep -m1 -E "$OWN_LINE" "$log" | cut -c1-90)
        [[ -n $said ]] && outcome+=": $said"
    fi
    printf '%-4s %-52s %s\n' "$verdict" "$name" "$outcome"
    if [[ $verdict == FAIL ]]; then
        echo "     --- its output (last 10 lines) ---"
        tail -n 10 "$log" 2>/dev/null | sed 's/^/     /'
    else
        rm -rf "$case_dir"
    fi
    case_dir=""
}

# Runs COMMAND... until it succeeds, for up to ENDING_DEADLINE seconds.
ends_within_polling() {
    local start
    start=$(date +%s%N)
    until "$@"; do
        (($(date +%s%N) - start < ENDING_DEADLINE * 1000000000)) || return 1
        sleep 0.05
    done
}

case_number=0
run_cases() {
    local row name data launch moment act status_re stderr_re
    for row in "$@"; do
        IFS='|' read -r name data launch moment act status_re stderr_re <<<"$row"
        run_case "$name" "$data" "$launch" "$moment" "$act" "$status_re" "$stderr_re"
    done
    echo "$# cases: $(($# - failures)) passed, $failures failed"
    ((failures == 0))
}
