#!/usr/bin/env bash
# The Windows build under Wine against the Linux build, on this machine, in
# alternating rounds on one virtual X screen (1024x768, full screen):
#   - start to title: from launch to the title's prompts on screen, Enter
#     pressed whenever the splash is seen, so the splash is skipped as soon as
#     the game takes keys;
#   - CPU in play: the game's CPU time (Wine's server's too, for Wine) over
#     PLAY_SECONDS of a level flown with Right and Z held. Both builds pace
#     their frames to the display's 60 Hz, so CPU per second of play over 60 is
#     CPU per frame.
# Prints each round's figures and the ratios Wine / Linux, min / median / max.
#
# Usage: wine_vs_linux.sh LINUX_GAME ZIP [ROUNDS]
set -euo pipefail
if [[ $# -lt 2 ]]; then
    echo "usage: $0 LINUX_GAME ZIP [ROUNDS]" >&2
    exit 2
fi
LINUX_GAME=$(realpath "$1")
ZIP=$(realpath "$2")
ROUNDS=${3:-3}
PLAY_SECONDS=${PLAY_SECONDS:-10}
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
keep=""
fail() {
    echo "FAIL: $*; screenshots and logs are in $WORK" >&2
    keep=1
    exit 1
}
source "$HERE/../../tests/e2e/game_session.sh"
source "$HERE/../../tests/windows/wine_session.sh"
trap 'stop_wine; stop_everything; [[ -n $keep ]] || rm -rf "$WORK"' EXIT
make_prefix
unpack_game "$ZIP"
start_x 1024x768

now() { date +%s.%N; }
shot=$WORK/shot.png
colour_count() {
    convert "$shot" -alpha off -crop "$1" +repage -fuzz 6% -fill black +opaque "rgb($2)" \
        -fill white -opaque "rgb($2)" -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
# Polls until colour RGB shows in REGION, pressing KEY between looks (if any)
# with the game's window given the keyboard.
wait_for() {
    local region=$1 rgb=$2 key=${3:-} end=$((SECONDS + 120)) window
    while true; do
        if [[ -n $key ]]; then
            window=$(xdotool search --onlyvisible --name '^Brindlewick' 2>/dev/null | head -n 1 || true)
            if [[ -n $window ]]; then
                xdotool windowactivate "$window" >/dev/null 2>&1 || true
            fi
        fi
        import -window root "$shot"
        (($(colour_count "$region" "$rgb") > 500)) && return 0
        ((SECONDS < end)) || fail "colour $rgb never showed in $region"
        [[ -n $key ]] && xdotool key "$key"
    done
}
cpu_ticks() {
    local pid total=0
    for pid in "$@"; do
        local -a f
        read -ra f <"/proc/$pid/stat" || continue
        # utime and stime: fields 14 and 15 (the name has no spaces here).
        total=$((total + f[13] + f[14]))
    done
    echo "$total"
}
wineserver_pid() {
    local pid
    for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
            echo "$pid"
    done
}

declare -A start_s cpu_s
run_one() {
    local kind=$1 round=$2 t0 t1 pids c0 c1
    t0=$(now)
    if [[ $kind == wine ]]; then
        launch_game "$WORK/$kind.log" "$WINE" "$GAME_EXE"
    else
        launch_game "$WORK/$kind.log" "$LINUX_GAME"
    fi
    wait_for 1024x150+0+570 100,230,100 Return
    t1=$(now)
    xdotool key space
    wait_for 1024x80+0+40 100,255,255
    xdotool key space
    wait_for 200x30+500+10 250,100,100
    pids=$game_pid
    [[ $kind == wine ]] && pids+=" $(wineserver_pid)"
    xdotool keydown Right keydown z
    c0=$(cpu_ticks $pids)
    local p0 p1
    p0=$(now)
    sleep "$PLAY_SECONDS"
    c1=$(cpu_ticks $pids)
    p1=$(now)
    xdotool keyup Right keyup z
    # The level may have been won or lost meanwhile: the game is simply stopped.
    stop "$game_pid"
    stop_wine
    game_pid=""
    own_pids=()
    local hz
    hz=$(getconf CLK_TCK)
    start_s[$kind,$round]=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
    cpu_s[$kind,$round]=$(awk -v c=$((c1 - c0)) -v hz="$hz" -v a="$p0" -v b="$p1" \
        'BEGIN { printf "%.2f", c / hz / (b - a) * 1000 / 60 }')
    echo "round $round $kind: start to title ${start_s[$kind,$round]} s, CPU ${cpu_s[$kind,$round]} ms a frame"
}

for ((round = 1; round <= ROUNDS; round++)); do
    run_one linux "$round"
    run_one wine "$round"
done
ratios() {
    local -n values=$1
    local round
    for ((round = 1; round <= ROUNDS; round++)); do
        awk -v w="${values[wine,$round]}" -v l="${values[linux,$round]}" 'BEGIN { printf "%.2f\n", w / l }'
    done | sort -n | awk '{ v[NR] = $1 } END { printf "%s / %s / %s\n", v[1], v[int((NR + 1) / 2)], v[NR] }'
}
echo "start to title, Wine / Linux (min / median / max): $(ratios start_s)"
echo "CPU per frame in play, Wine / Linux (min / median / max): $(ratios cpu_s)"
