# Shared by the scripts that run the game case by case (the Windows build's cases,
# the portable Linux build's): starting it, waiting for a picture or for its end,
# giving its window the keys, and the levels of the sound it wrote to a file.
#
# Source it after game_session.sh, with WORK, STAGE_TIMEOUT and fail set, and
# take_shot NAME defined (it sets shot to a screenshot). A script may define
# game_end_check WHAT, which expect_end runs once the game has ended.

GAME_CASES_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly GAME_CASES_DIR
log=""
shot=""
why=""

# Starts COMMAND... (the game, or what runs it) with its output in WORK/NAME.log.
start_game() {
    local name=$1
    shift
    log=$WORK/$name.log
    launch_game "$log" "$@"
    started_at=$SECONDS
}

game_ended() {
    ! kill -0 "$game_pid" 2>/dev/null
}

# Waits for the game to end; fails unless its status is EXPECTED.
expect_end() {
    local expected=$1 what=$2 status=0
    poll "the game to end after $what" game_ended
    wait "$game_pid" || status=$?
    game_pid=""
    ((status == expected)) || fail "the game ended with status $status after $what, expected $expected"
    if declare -F game_end_check >/dev/null; then
        game_end_check "$what"
    fi
    echo "[${SECONDS}s] the game ended with status $status after $what"
}

game_window=""
find_game_window() {
    game_window=$(game_windows | head -n 1)
    [[ -n $game_window ]] || {
        game_ended && fail "the game ended before opening its window"
        return 1
    }
}

focus_game() {
    poll "the game's window" find_game_window
    timeout 10 xdotool windowactivate --sync "$game_window" >/dev/null 2>&1 ||
        timeout 10 xdotool windowfocus --sync "$game_window" ||
        fail "could not give the game's window the keyboard focus"
}

# Takes screenshots named NAME until CHECK (with ARGS) passes.
expect() {
    local name=$1 what=$2 check=$3
    shift 3
    local end=$((SECONDS + STAGE_TIMEOUT))
    while true; do
        why="nothing seen yet"
        take_shot "$name"
        if "$check" "$@"; then
            echo "[${SECONDS}s] seen: $what"
            return 0
        fi
        game_ended && fail "the game ended while waiting for $what (last seen: $why)"
        ((SECONDS < end)) || fail "$what not seen after ${STAGE_TIMEOUT}s: $why (screenshot $shot)"
        sleep 0.2
    done
}

# The length in seconds of the sound in the WAV file (0 while it has none).
sound_seconds() {
    python3 "$GAME_CASES_DIR/wav_levels.py" "$1" 2>/dev/null || echo 0
}

# Levels of seconds START..END of the WAV file: fails unless its RMS is above silence.
heard() {
    local wav=$1 start=$2 end=$3 what=$4 peak rms
    read -r peak rms <<<"$(python3 "$GAME_CASES_DIR/wav_levels.py" "$wav" "$start" "$end")"
    echo "[${SECONDS}s] $what, seconds $start..$end: peak $peak dBFS, RMS $rms dBFS"
    awk -v r="$rms" 'BEGIN { exit !(r > -50) }' ||
        fail "$what not heard in seconds $start..$end of the sound (RMS $rms dBFS)"
}
