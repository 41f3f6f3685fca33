#!/usr/bin/env bash
# Runs a command inside a Debian root (scripts/linux-root.sh), as a program there would
# run: its own /proc, /dev/shm and /tmp, host folders bound where asked, in a mount and
# process namespace of its own. When the command ends, or this script is killed, every
# process it started ends and every mount goes with the namespace, whatever happens.
#
#     scripts/linux-chroot.sh ROOT [--bind HOST INSIDE]... [--ro-bind HOST INSIDE]...
#                             [--user UID:GID] -- COMMAND...
#
# The command sees the caller's environment with the root's PATH. Needs root.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 ROOT [--bind HOST INSIDE]... [--user UID:GID] -- COMMAND..." >&2; exit 2; }
TARGET=$(realpath "$1")
shift
mounts=()
user=""
while [ $# -gt 0 ]; do
    case $1 in
    --bind | --ro-bind)
        [ $# -ge 3 ] || { echo "$0: $1 needs HOST and INSIDE" >&2; exit 2; }
        mounts+=("$1" "$(realpath "$2")" "$3")
        shift 3
        ;;
    --user)
        user=$2
        shift 2
        ;;
    --)
        shift
        break
        ;;
    *)
        echo "$0: unknown option $1" >&2
        exit 2
        ;;
    esac
done
[ $# -ge 1 ] || { echo "$0: no command" >&2; exit 2; }
[ -x "$TARGET/bin/sh" ] || { echo "$0: $TARGET is not a root with a shell" >&2; exit 1; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

# Inside the new namespaces: the mounts, then the command as its own user. Arguments
# pass through "$@", never through a string.
inner='
set -e
target=$1; user=$2; shift 2
mount -t tmpfs -o mode=1777 tmpfs "$target/tmp"
mkdir -p "$target/dev/shm"
mount -t tmpfs -o mode=1777 tmpfs "$target/dev/shm"
while [ "$1" != -- ]; do
    mkdir -p "$target$3"
    mount --bind "$2" "$target$3"
    [ "$1" = --ro-bind ] && mount -o remount,bind,ro "$target$3"
    shift 3
done
shift
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
if [ -n "$user" ]; then
    exec chroot --userspec="$user" "$target" "$@"
fi
exec chroot "$target" "$@"
'
exec $SUDO unshare --mount --pid --fork --kill-child --mount-proc="$TARGET/proc" \
    sh -c "$inner" sh "$TARGET" "$user" "${mounts[@]}" -- "$@"
