# Shared by the portable Linux build's tests: the tarball unpacked as a player
# would unpack it, into a folder whose name has a space and letters outside ASCII,
# and a wrapper that plays the unpacked game inside a Debian root (a player's
# desktop with nothing of the game's libraries) as an ordinary user, for the
# desktop tests' scripts to run as they run the game built here. Everything the
# root's game starts ends with it (scripts/linux-chroot.sh).
#
# Source it after game_session.sh, with WORK set and fail defined.

PROJECT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
readonly PROJECT
# The user the game plays as inside a root: nobody, whom every Debian has.
readonly PLAYER_ID=65534

# Unpacks TARBALL into DIR/"Jürgen Ωmega"/ (UNPACKED) and sets GAME_DIR to the game's
# folder (the one that holds the program) and GAME to the program.
UNPACKED="" GAME_DIR="" GAME=""
unpack_game() {
    local tarball=$1 dir=$2
    UNPACKED="$dir/Jürgen Ωmega"
    rm -rf "$UNPACKED"
    mkdir -p "$UNPACKED"
    tar -xzf "$tarball" -C "$UNPACKED" || fail "cannot unpack $tarball"
    GAME=$(find "$UNPACKED" -mindepth 2 -maxdepth 2 -name brindlewick -type f -print -quit)
    [[ -n $GAME ]] || fail "no program brindlewick in the folder $tarball unpacks into"
    GAME_DIR=$(dirname "$GAME")
}

# The Debian root of SUITE with only a desktop's libraries (made once, cached).
desktop_root() {
    "$PROJECT/scripts/linux-root.sh" desktop "$1" || fail "could not make the Debian $1 root"
}

# A script that runs PROGRAM (a program under UNPACKED) in ROOT as the player, with
# the player's home HOME_DIR (seen as /tmp/home), and prints its path. UNPACKED is
# seen read-only inside, under the same name.
root_wrapper() {
    local root=$1 program=$2 home_dir=$3 name=$4
    local wrapper=$WORK/$name-in-root inside
    inside="/tmp/$(basename "$UNPACKED")"
    mkdir -p "$home_dir"
    chown -R "$PLAYER_ID:$PLAYER_ID" "$home_dir"
    {
        echo '#!/bin/sh'
        printf 'exec %q %q --ro-bind %q %q --bind %q /tmp/home --user %s:%s -- env HOME=/tmp/home %q\n' \
            "$PROJECT/scripts/linux-chroot.sh" "$root" "$UNPACKED" "$inside" "$home_dir" \
            "$PLAYER_ID" "$PLAYER_ID" "$inside/${program#"$UNPACKED"/}"
    } >"$wrapper"
    chmod +x "$wrapper"
    echo "$wrapper"
}
