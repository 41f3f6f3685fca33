#!/bin/sh
# Adds Brindlewick to this user's desktop menu: the menu entry beside this script, with
# the program's full path, and its icon, into the user's own folders. Run it again
# after moving the game's folder.
set -e
here=$(cd "$(dirname "$0")" && pwd)
data=${XDG_DATA_HOME:-$HOME/.local/share}
mkdir -p "$data/applications" "$data/icons/hicolor/256x256/apps"
cp "$here/brindlewick.png" "$data/icons/hicolor/256x256/apps/brindlewick.png"
# The Exec value quoted as menu entries quote it: \, ", ` and $ escaped.
exec_path=$(printf '%s' "$here/brindlewick" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g')
{
    grep -v '^Exec=' "$here/brindlewick.desktop"
    printf 'Exec="%s"\n' "$exec_path"
} >"$data/applications/brindlewick.desktop"
echo "Brindlewick is in your menu (under Games)."
