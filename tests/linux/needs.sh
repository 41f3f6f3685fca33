#!/usr/bin/env bash
# What the portable Linux tarball holds and what it asks of a player's system:
#   - one folder, Brindlewick-<version>/, with the program, Data/, lib/, LICENSE,
#     README.txt, a menu entry that validates, its icon, and licences/ with OpenAL
#     Soft's exact source tarball and the changes made to SDL;
#   - no symbol of the program or of a library inside needs a glibc newer than
#     2.31, nor any C++ runtime (it is linked in);
#   - nothing is needed that the system is not asked for (the C library, Xlib) or
#     that the folder does not bring (SDL, OpenAL Soft in lib/, found through the
#     program's run path);
#   - add-to-menu.sh writes a menu entry that validates and starts the program, from
#     a folder whose name holds a space, a quote and letters outside ASCII.
#
# Usage: needs.sh TARBALL WORK_DIR
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 TARBALL WORK_DIR" >&2
    exit 2
fi
readonly TARBALL=$1
WORK=$(realpath -m "$2")
readonly WORK
HERE=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[[ -f $TARBALL ]] || fail "no portable Linux build at $TARBALL: scripts/linux.sh makes it"
for tool in readelf desktop-file-validate sha256sum; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
rm -rf "$WORK"
mkdir -p "$WORK"
source "$HERE/portable_session.sh"
unpack_game "$TARBALL" "$WORK"

# --- One folder, and what is in it -------------------------------------------------
VERSION=$(sed -n 's/^project(Brindlewick VERSION \([0-9.]*\).*/\1/p' "$PROJECT/CMakeLists.txt")
tops=$(tar -tzf "$TARBALL" | cut -d/ -f1 | sort -u)
[[ $tops == "Brindlewick-$VERSION" ]] || fail "the tarball should unpack into Brindlewick-$VERSION/ alone, not: $tops"
for item in brindlewick Data/Images lib/libSDL2-2.0.so.0 lib/libopenal.so.1 LICENSE README.txt \
    brindlewick.desktop brindlewick.png add-to-menu.sh licences/OpenAL-Soft.txt \
    licences/SDL2.txt licences/FreeType.txt licences/source/openal-soft-1.24.3.tar.gz; do
    [[ -e $GAME_DIR/$item ]] || fail "no $item in the game's folder"
done
[[ -x $GAME && -x $GAME_DIR/add-to-menu.sh ]] || fail "the program or add-to-menu.sh is not executable"
echo "26499b54a6b4fcb6454bd92ce7e9528969870fb7fa115ea5168baf53c7d06fc1  $GAME_DIR/licences/source/openal-soft-1.24.3.tar.gz" |
    sha256sum --check --status || fail "licences/source/ does not hold OpenAL Soft's release tarball"
for patch in "$PROJECT"/scripts/patches/SDL2-*.patch; do
    cmp -s "$patch" "$GAME_DIR/licences/source/$(basename "$patch")" ||
        fail "licences/source/ lacks SDL's change $(basename "$patch")"
done
grep -q "The FreeType Project" "$GAME_DIR/README.txt" || fail "README.txt does not credit FreeType"
desktop-file-validate "$GAME_DIR/brindlewick.desktop" || fail "brindlewick.desktop does not validate"
echo "PASS: one folder with the program, Data/, lib/, the licences and OpenAL Soft's source"

# --- What each program and library inside needs ------------------------------------
readonly NEWEST_GLIBC=2.31
# Taken from the player's system: the C library's parts, and Xlib.
readonly SYSTEM="libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0 librt.so.1 ld-linux-x86-64.so.2 libX11.so.6"
newer() { # true when version A is newer than B
    [[ $1 != "$2" && $(printf '%s\n%s\n' "$1" "$2" | sort -V | tail -n 1) == "$1" ]]
}
highest=0
while IFS= read -r -d '' elf; do
    name=${elf#"$GAME_DIR"/}
    while read -r needed; do
        if [[ " $SYSTEM " == *" $needed "* ]]; then
            continue
        fi
        [[ -f $GAME_DIR/lib/$needed ]] || fail "$name needs $needed, which is neither the system's to give nor in lib/"
    done < <(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    while read -r version; do
        case $version in
        GLIBC_[0-9]*)
            newer "${version#GLIBC_}" "$NEWEST_GLIBC" && fail "$name needs $version, newer than glibc $NEWEST_GLIBC"
            newer "${version#GLIBC_}" "$highest" && highest=${version#GLIBC_}
            ;;
        GLIBCXX_* | CXXABI_* | GCC_*) fail "$name needs the system's C++ or GCC runtime ($version)" ;;
        esac
    done < <(readelf -V "$elf" | sed -n 's/.*Name: \([A-Z_]*[0-9][0-9.]*\).*/\1/p' | sort -u)
done < <(find "$GAME_DIR" -type f \( -name brindlewick -o -name '*.so*' \) -print0)
readelf -d "$GAME" | grep -q 'RUNPATH.*\[\$ORIGIN/lib\]' || fail "the program does not look for its libraries in lib/ beside it"
echo "PASS: nothing inside needs more than glibc $highest (at most $NEWEST_GLIBC) and the system's Xlib"

# --- The menu entry add-to-menu.sh writes -------------------------------------------
moved="$WORK/a \"quoted\" \$folder Ωmega"
mkdir -p "$moved"
cp -a "$GAME_DIR" "$moved/"
XDG_DATA_HOME="$WORK/share" "$moved/$(basename "$GAME_DIR")/add-to-menu.sh" >/dev/null
entry=$WORK/share/applications/brindlewick.desktop
[[ -f $entry && -f $WORK/share/icons/hicolor/256x256/apps/brindlewick.png ]] ||
    fail "add-to-menu.sh did not write the menu entry and its icon"
desktop-file-validate "$entry" || fail "the menu entry add-to-menu.sh wrote does not validate"
# The Exec value unquoted as a menu reads it: the string's escapes, then the quotes'.
program=$(sed -n 's/^Exec=//p' "$entry" | python3 -c '
import sys
value = sys.stdin.read().rstrip("\n")
out, i = "", 0
while i < len(value):  # the string escapes of a desktop entry value
    if value[i] == "\\" and i + 1 < len(value):
        out += {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(value[i + 1], "\\" + value[i + 1])
        i += 2
    else:
        out += value[i]
        i += 1
assert out.startswith("\"") and out.endswith("\""), out
inner, arg, i = out[1:-1], "", 0
while i < len(inner):  # the backslashes of a quoted argument
    if inner[i] == "\\":
        arg += inner[i + 1]
        i += 2
    else:
        arg += inner[i]
        i += 1
print(arg)')
[[ $program == "$moved/$(basename "$GAME_DIR")/brindlewick" ]] ||
    fail "the menu entry starts \"$program\", not the program in the folder it was run from"
echo "PASS: add-to-menu.sh writes an entry that starts the game from $moved"
