#!/usr/bin/env bash
# Runs the game (brindlewick_bot --tour: every screen, a won level, a lost
# one) under limits the system can put on a process, one row of the table at
# a time, and checks that it ends as it should: never a crash, an abort or a
# hang.
# Usage: one_process.sh BOT DATA_DIR
set -uo pipefail

bot=$1
data=$(cd "$2" && pwd)
case_timeout=120

# Process limits do not bind root, so root runs the rows as nobody, on a copy
# of the game and its data that nobody can read wherever the build lies.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bot" "$work/bot"
cp -r "$data/Data" "$work/Data"
chmod -R a+rX "$work"

run_limited() {
    local limit=$1
    local command="$limit; exec $work/bot --tour --data $work --steps 6000 --seed 7"
    local as_nobody=()
    ((EUID == 0)) && as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    # The limit is set inside, so timeout itself can still start the game.
    timeout -k 5 "$case_timeout" "${as_nobody[@]}" bash -c "$command"
}

# name | the limit, as a shell command | status expected
rows=(
    # No thread can be started: the pictures are made and the music is
    # decoded on the game thread instead of by workers.
    "one process only|ulimit -u 1|0"
)

# The leak check at exit starts a thread of its own; none can be had here.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

failed=0
printf '%-28s %-6s %s\n' LIMIT OK OUTCOME
for row in "${rows[@]}"; do
    IFS='|' read -r name limit expected <<<"$row"
    log="$work/out.log"
    run_limited "$limit" >"$log" 2>&1
    status=$?
    verdict=PASS
    if grep -qE "AddressSanitizer|runtime error:|terminate called" "$log"; then
        verdict=FAIL
    elif ((status != expected)); then
        verdict=FAIL
    fi
    outcome="status $status: $(grep -m1 -E 'terminate|what\(\)|error|done' "$log")"
    printf '%-28s %-6s %s\n' "$name" "$verdict" "$outcome"
    if [[ $verdict == FAIL ]]; then
        failed=$((failed + 1))
        tail -n 20 "$log"
    fi
done
echo "${#rows[@]} cases, $failed failed"
((failed == 0))
