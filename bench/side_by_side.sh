#!/usr/bin/env bash
# Brindlewick and the peer shooter (Debian's chromium-bsu) side by side, as a
# player runs them: one Xvfb screen of 1024x768 with openbox, both games full
# screen, the same simple xdotool bot, runs alternating between the two.
# Frames are counted from outside by a preloaded library that counts buffer
# swaps; CPU and memory come from /proc. Prints min/median/max of:
#
#   cpu_ms_per_frame   whole-process CPU per presented frame in play
#   play_fps           presented frames per second in play
#   idle_cores         CPU cores used while idle on the title (the peer: its menu)
#   rss_mb_in_play     resident memory at the end of play
#   cpu_s_to_first     CPU the process spent before its first frame
#   launch_to_first_s  launch (exec) to the first frame
#
# Installs nothing: scripts/setup.sh brings Xvfb, openbox and xdotool; the
# peer comes with "apt-get install chromium-bsu". Needs a build with the bench tools (default build/release:
# cmake --preset release && cmake --build --preset release).
#
#   bench/side_by_side.sh [-n RUNS] [-t PLAY_SECONDS] [-i IDLE_SECONDS] [-b BUILD_DIR]
#                         [-s SCREENSHOT_DIR] [-p PROGRAM]
#
# -p puts another build of Brindlewick in the peer's place (the portable Linux
# build's unpacked program, say), played as Brindlewick is, to compare the two.
# -s keeps a screenshot of each game at the end of its play (the last run's),
# to check that the bot really played, and its memory map then (NAME.smaps).
set -euo pipefail

RUNS=5
PLAY_SECONDS=20
IDLE_SECONDS=5
SOURCE_DIR="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="$SOURCE_DIR/build/release"
SHOTS=""
OTHER=""
while getopts "n:t:i:b:s:p:" option; do
    case "$option" in
    n) RUNS="$OPTARG" ;;
    t) PLAY_SECONDS="$OPTARG" ;;
    i) IDLE_SECONDS="$OPTARG" ;;
    b) BUILD_DIR="$(cd "$OPTARG" && pwd)" ;;
    s) SHOTS="$(mkdir -p "$OPTARG" && cd "$OPTARG" && pwd)" ;;
    p) OTHER="$(realpath "$OPTARG")" ;;
    *) sed -n '/^#   bench/,/^#  /p' "$0" >&2; exit 2 ;;
    esac
done

GAME="$BUILD_DIR/brindlewick"
COUNTER="$BUILD_DIR/bench/libbrindlewick_swap_counter.so"
STAMP="$BUILD_DIR/brindlewick_exec_stamp"
PEER="$(command -v chromium-bsu || echo /usr/games/chromium-bsu)"
PEER_ARGS=(--fullscreen --vidmode 3)
PEER_NAME=chromium-bsu
if [ -n "$OTHER" ]; then
    PEER=$OTHER PEER_ARGS=() PEER_NAME=other-brindlewick
fi
for tool in Xvfb openbox xdotool "$PEER" "$GAME" "$STAMP"; do
    if ! command -v "$tool" >/dev/null; then
        echo "side_by_side: $tool is missing (scripts/setup.sh installs the tools, apt-get install chromium-bsu the peer;" \
            "build $BUILD_DIR for the game and the bench tools)" >&2
        exit 1
    fi
done
if [ ! -f "$COUNTER" ]; then
    echo "side_by_side: $COUNTER is missing: build $BUILD_DIR first" >&2
    exit 1
fi

WORK="$(mktemp -d)"
XVFB_PID=""
WM_PID=""
GAME_PID=""

stop() {
    local pid="$1"
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.2
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
}

cleanup() {
    stop "$GAME_PID"
    stop "$WM_PID"
    stop "$XVFB_PID"
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---- One screen and a window manager for every run ---------------------------------------
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "side_by_side: Xvfb did not start" >&2; exit 1; }
openbox >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
sleep 1

# Both games keep their settings and scores in a home of their own.
export HOME="$WORK/home"
mkdir -p "$HOME"
TICKS=$(getconf CLK_TCK)

# ---- Reading a running game from outside --------------------------------------------------

# utime + stime of the whole process (every thread, living or ended), in ticks.
cpu_ticks() {
    local rest
    rest="$(sed 's/^.*) //' "/proc/$1/stat")"
    set -- $rest
    echo $((${12} + ${13}))
}

rss_kb() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

# Field of the swap counter's line: swaps, first_swap_ns or first_swap_cpu_ns.
swap_field() {
    awk -v name="$2" '{ for (i = 1; i < NF; i += 2) if ($i == name) print $(i + 1) }' "$1"
}

now_s() {
    echo "$EPOCHREALTIME"
}

# ---- The bot ------------------------------------------------------------------------------

press() {
    xdotool key --clearmodifiers "$1"
}

# Steers left and right a second at a time with fire held, for a while,
# pressing the key that goes on from a finished level (if the game has one)
# each second, so that play goes on into the next level.
play_for() {
    local fire="$1" go_on="$2" seconds="$3" steer=Left
    xdotool keydown "$fire"
    for _ in $(seq "$seconds"); do
        [ -z "$go_on" ] || press "$go_on"
        xdotool keydown "$steer"
        sleep 1
        xdotool keyup "$steer"
        steer=$([ "$steer" = Left ] && echo Right || echo Left)
    done
    xdotool keyup "$fire"
}

# ---- One run of one game ------------------------------------------------------------------

# Starts a game under the swap counter and waits for its first frame.
launch() {
    local name="$1"
    shift
    rm -f "$WORK/swaps" "$WORK/launch"
    BRINDLEWICK_SWAP_FILE="$WORK/swaps" LD_PRELOAD="$COUNTER" \
        "$STAMP" "$WORK/launch" "$@" >"$WORK/$name.log" 2>&1 &
    GAME_PID=$!
    for _ in $(seq 600); do
        if [ -f "$WORK/swaps" ] && [ "$(swap_field "$WORK/swaps" swaps)" -gt 0 ] 2>/dev/null; then
            return 0
        fi
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.05
    done
    echo "side_by_side: $name showed no frame; its output:" >&2
    cat "$WORK/$name.log" >&2
    exit 1
}

# CPU cores used over a number of seconds.
cores_over() {
    local pid="$1" seconds="$2" t0 c0 t1 c1
    t0=$(now_s)
    c0=$(cpu_ticks "$pid")
    sleep "$seconds"
    t1=$(now_s)
    c1=$(cpu_ticks "$pid")
    awk -v c="$((c1 - c0))" -v hz="$TICKS" -v t0="$t0" -v t1="$t1" \
        'BEGIN { printf "%.3f", c / hz / (t1 - t0) }'
}

# name, the keys that go from the title (menu) into play, the fire key, the
# key that goes on after a level ("" for none), the command.
run_game() {
    local name="$1" start_keys="$2" fire="$3" go_on="$4"
    shift 4
    launch "$name" "$@"
    local launched first first_cpu
    launched=$(cat "$WORK/launch")
    first=$(swap_field "$WORK/swaps" first_swap_ns)
    first_cpu=$(swap_field "$WORK/swaps" first_swap_cpu_ns)
    # Brindlewick's splash goes on to the title by itself after 3 s; the peer
    # opens on its menu.
    sleep 4
    local idle
    idle=$(cores_over "$GAME_PID" "$IDLE_SECONDS")
    for key in $start_keys; do
        press "$key"
        sleep 1.5
    done
    # Into play; the first two seconds are not counted.
    play_for "$fire" "$go_on" 2
    local t0 c0 s0 t1 c1 s1 rss
    t0=$(now_s)
    c0=$(cpu_ticks "$GAME_PID")
    s0=$(swap_field "$WORK/swaps" swaps)
    play_for "$fire" "$go_on" "$PLAY_SECONDS"
    t1=$(now_s)
    c1=$(cpu_ticks "$GAME_PID")
    s1=$(swap_field "$WORK/swaps" swaps)
    rss=$(rss_kb "$GAME_PID")
    if [ -n "$SHOTS" ]; then
        import -window root "$SHOTS/$name.png"
        # Where the resident memory lies, mapping by mapping.
        cp "/proc/$GAME_PID/smaps" "$SHOTS/$name.smaps"
    fi
    stop "$GAME_PID"
    GAME_PID=""
    awk -v name="$name" -v c="$((c1 - c0))" -v hz="$TICKS" -v frames="$((s1 - s0))" \
        -v t0="$t0" -v t1="$t1" -v idle="$idle" -v rss="$rss" -v first="$first" \
        -v first_cpu="$first_cpu" -v launched="$launched" 'BEGIN {
            printf "%s cpu_ms_per_frame %.2f\n", name, (frames > 0 ? c * 1000 / hz / frames : -1)
            printf "%s play_fps %.1f\n", name, frames / (t1 - t0)
            printf "%s idle_cores %.3f\n", name, idle
            printf "%s rss_mb_in_play %.0f\n", name, rss / 1024
            printf "%s cpu_s_to_first %.3f\n", name, first_cpu / 1e9
            printf "%s launch_to_first_s %.3f\n", name, (first - launched) / 1e9
        }' >>"$WORK/figures"
}

brindlewick() {
    # Space: title to the instructions, instructions to play, level complete
    # to the next level (it does nothing in play).
    run_game brindlewick "space space" z space "$GAME"
}

peer() {
    if [ -n "$OTHER" ]; then
        run_game "$PEER_NAME" "space space" z space "$PEER"
        return
    fi
    # Return starts a new game from the menu. Its levels are long, and Return
    # in play would blow up the ship, so nothing is pressed to go on.
    run_game chromium-bsu "Return" space "" "$PEER" "${PEER_ARGS[@]}"
}

# A first start of each, not counted, so that both find their files in the
# page cache.
for game in brindlewick peer; do
    if [ "$game" = brindlewick ]; then launch warm-up "$GAME"; else launch warm-up "$PEER" ${PEER_ARGS[@]+"${PEER_ARGS[@]}"}; fi
    sleep 1
    stop "$GAME_PID"
    GAME_PID=""
done

: >"$WORK/figures"
for run in $(seq "$RUNS"); do
    echo "run $run of $RUNS" >&2
    if [ $((run % 2)) -eq 1 ]; then
        brindlewick
        peer
    else
        peer
        brindlewick
    fi
done

# ---- The table ----------------------------------------------------------------------------
echo "$RUNS alternating runs, ${PLAY_SECONDS}s of play each, 1024x768 full screen under Xvfb"
echo "(min / median / max; ratio of the medians, Brindlewick to the peer)"
printf "%-20s %-26s %-26s %s\n" figure brindlewick "$PEER_NAME" ratio
for figure in cpu_ms_per_frame play_fps idle_cores rss_mb_in_play cpu_s_to_first \
    launch_to_first_s; do
    row=""
    medians=()
    for name in brindlewick "$PEER_NAME"; do
        read -r low median high < <(awk -v name="$name" -v figure="$figure" \
            '$1 == name && $2 == figure { print $3 }' "$WORK/figures" | sort -g |
            awk '{ v[NR] = $1 } END {
                m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                print v[1], m, v[NR] }')
        row+="$(printf "%-26s " "$low / $median / $high")"
        medians+=("$median")
    done
    ratio=$(awk -v a="${medians[0]}" -v b="${medians[1]}" \
        'BEGIN { if (b != 0) printf "%.2fx", a / b; else printf "-" }')
    printf "%-20s %s%s\n" "$figure" "$row" "$ratio"
done
