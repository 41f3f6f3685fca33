#!/usr/bin/env bash
# What the Windows zip owes its players and the libraries inside it, unpacked and
# read (no Wine needed):
#   - OpenAL Soft is LGPL: the zip carries the very tarball scripts/windows.sh
#     checked (its SHA-256), and a note of how it was built that names every
#     option scripts/windows-libs.sh builds it with, and no path of the machine
#     that built it;
#   - README.txt has Windows line ends, every placeholder filled in, says what
#     the game needs (OpenGL 3.3), and gives FreeType's credit as its licence
#     asks for it, with a year;
#   - licences/ holds a licence for each library inside the game and beside it.
#
# Usage: contents.sh ZIP WORK_DIR
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 ZIP WORK_DIR" >&2
    exit 2
fi
readonly ZIP=$1
WORK=$(realpath -m "$2")
readonly WORK
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
readonly ROOT

failures=0
fail() {
    echo "FAIL: $*" >&2
    ((++failures))
}
[[ -f $ZIP ]] || {
    echo "FAIL: no Windows build at $ZIP: scripts/windows.sh makes it" >&2
    exit 1
}
rm -rf "$WORK"
mkdir -p "$WORK"
unzip -q "$ZIP" -d "$WORK"
GAME=$(dirname "$(find "$WORK" -name brindlewick.exe -print -quit)")
[[ $GAME != . ]] || {
    echo "FAIL: no brindlewick.exe in $ZIP" >&2
    exit 1
}

# --- OpenAL Soft's source and how it was built -----------------------------------

# The figures the build scripts hold: the tarball's name and SHA-256, and the options.
openal_version=$(sed -n 's/^OPENAL_VERSION=//p' "$ROOT/scripts/windows.sh")
openal_sha256=$(sed -n 's/^OPENAL_SHA256=//p' "$ROOT/scripts/windows.sh")
mapfile -t openal_options < <(sed -n '/^OPENAL_OPTIONS=(/,/)/p' "$ROOT/scripts/windows-libs.sh" |
    grep -o -E -- '-D[A-Z_]+=[A-Za-z0-9_]+')
((${#openal_options[@]} >= 5)) || fail "cannot read OPENAL_OPTIONS from scripts/windows-libs.sh"
[[ -n $openal_version && -n $openal_sha256 ]] ||
    fail "cannot read OpenAL Soft's version and SHA-256 from scripts/windows.sh"

tarball=$GAME/source/openal-soft-$openal_version.tar.gz
if [[ ! -f $tarball ]]; then
    fail "no source/openal-soft-$openal_version.tar.gz beside OpenAL32.dll"
elif [[ $(sha256sum "$tarball" | cut -d' ' -f1) != "$openal_sha256" ]]; then
    fail "source/openal-soft-$openal_version.tar.gz is not the tarball the build checked"
fi

notes=$GAME/source/openal-soft-build.txt
if [[ ! -f $notes ]]; then
    fail "no source/openal-soft-build.txt saying how OpenAL32.dll was built"
else
    grep -q -F "$openal_sha256" "$notes" || fail "the build notes do not name the tarball's SHA-256"
    for option in "${openal_options[@]}"; do
        grep -q -F -- "$option" "$notes" || fail "the build notes leave out $option"
    done
    grep -q -F "CMAKE_TOOLCHAIN_FILE=MingwW64.cmake" "$notes" ||
        fail "the build notes do not name the toolchain file"
    grep -q -F "CMAKE_SYSTEM_NAME Windows" "$notes" ||
        fail "the build notes do not give the toolchain file itself"
    machine_paths=(-e "$ROOT" -e /.cache/)
    [[ ${#HOME} -le 1 ]] || machine_paths+=(-e "$HOME/")
    if grep -q -F "${machine_paths[@]}" "$notes"; then
        fail "the build notes name a path of the machine that built them"
    fi
fi
grep -q -F "source\\openal-soft-$openal_version.tar.gz" "$GAME/licences/OpenAL-Soft.txt" ||
    fail "licences/OpenAL-Soft.txt does not point at the source in the zip"

# --- README.txt -------------------------------------------------------------------

readme=$GAME/README.txt
lines=$(grep -c '' "$readme")
crlf=$(grep -c $'\r$' "$readme" || true)
((lines > 0 && crlf == lines)) || fail "README.txt: $((lines - crlf)) of $lines lines end without CR"
[[ $(tail -c 2 "$readme" | od -An -tx1 | tr -d ' ') == 0d0a ]] ||
    fail "README.txt does not end with a Windows line end"
text=$(tr -d '\r' <"$readme")
if grep -q '@[A-Z_]*@' <<<"$text"; then
    fail "README.txt keeps a placeholder: $(grep -o -m1 '@[A-Z_]*@' <<<"$text")"
fi
credit='Portions of this software are copyright © ([0-9]{4}) The FreeType Project \(www\.freetype\.org\)\. All rights reserved\.'
if [[ ! $text =~ $credit ]]; then
    fail "README.txt lacks FreeType's credit as its licence words it"
elif ((BASH_REMATCH[1] < 1996)); then
    fail "FreeType's credit gives the year ${BASH_REMATCH[1]}"
fi
grep -q "OpenGL 3.3" <<<"$text" || fail "README.txt does not say the game needs OpenGL 3.3"
grep -q -F 'source\' <<<"$text" || fail "README.txt does not point at OpenAL Soft's source"

# --- The licences -----------------------------------------------------------------------

for licence in OpenAL-Soft SDL2 libpng FreeType libogg libvorbis libepoxy zlib \
    MinGW-w64-runtime GCC-runtime Bitstream-Vera-font DejaVu-font; do
    [[ -s $GAME/licences/$licence.txt ]] || fail "no licences/$licence.txt"
done

if ((failures > 0)); then
    echo "$failures problems in $ZIP" >&2
    exit 1
fi
rm -rf "$WORK"
echo "PASS: the zip carries OpenAL Soft's source and build, FreeType's credit and every licence"
