#!/usr/bin/env bash
# Checks the include rules of the source tree:
# - only platform/video, audio, input and media include SDL, GL (epoxy), OpenAL,
#   libpng, libvorbis/libogg or FreeType headers; platform/seam, process, web,
#   headless, base/ and the headers of platform/api not even through a header of
#   those rooms (so game code, which sees only api's headers, never gets one);
# - game code includes only platform/api of the platform layer (and base/);
# - every source of platform/ sits in one of its rooms, none loose at its top;
# - the files of platform/ and base/ include one another without a circle.
#   check_includes.sh SRC_FOLDER
# Prints each broken rule with its file and line; exits 1 if there is one.
set -euo pipefail

src=${1:?usage: check_includes.sh SRC_FOLDER}
cd "$src"

LIBRARY_HEADER='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"](SDL[^/]*|SDL2/.*|GL/.*|GLES[^/]*/.*|EGL/.*|epoxy/.*|AL/.*|png|pngconf|vorbis/.*|ogg/.*|ft2build|freetype/.*)\.h[>"]|FT_[A-Z_]+_H)'
ROOMS_WITH_LIBRARIES='^platform/(video|audio|input|media)/'
ROOMS_WITHOUT_LIBRARIES='^((platform/(seam|process|web|headless)|base)/|platform/api/[^/]+\.h$)'
GAME_CODE='^(core|display|sprites|text|gameplay|screens|common)/'
PLATFORM_INCLUDE='^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/'
API_INCLUDE='^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/api/'

failed=0
report() {
    echo "$1"
    failed=1
}

sources=$(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | LC_ALL=C sort)

# One pass of grep over every file for each rule; each hit is file:line:text.
# shellcheck disable=SC2086
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    if ! [[ $file =~ $ROOMS_WITH_LIBRARIES ]]; then
        report "$file:${rest%%:*}: only platform/video, audio, input and media may include ${rest#*:}"
    fi
done < <(grep -HnE "$LIBRARY_HEADER" $sources </dev/null || true)

# The headers of the rooms that bring a library's header with them, directly or
# through another such header; the rooms without libraries include none of them.
# shellcheck disable=SC2086
exposing=$(grep -lE "$LIBRARY_HEADER" $(grep -E "$ROOMS_WITH_LIBRARIES.*\.h$" <<<"$sources") \
    </dev/null || true)
while :; do
    grown=$exposing
    for header in $exposing; do
        # shellcheck disable=SC2086
        grown+=$'\n'$(grep -lF "#include \"$header\"" $(grep -E '\.h$' <<<"$sources") </dev/null || true)
    done
    grown=$(grep -v '^$' <<<"$grown" | LC_ALL=C sort -u)
    [ "$grown" = "$exposing" ] && break
    exposing=$grown
done
for header in $exposing; do
    # shellcheck disable=SC2086
    while IFS= read -r hit; do
        file=${hit%%:*}
        if [[ $file =~ $ROOMS_WITHOUT_LIBRARIES ]]; then
            report "$file:$(cut -d: -f2 <<<"$hit"): $header brings a library's header with it"
        fi
    done < <(grep -HnF "#include \"$header\"" $sources </dev/null || true)
done

# shellcheck disable=SC2086
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    if [[ $file =~ $GAME_CODE ]] && ! [[ ${rest#*:} =~ $API_INCLUDE ]]; then
        report "$file:${rest%%:*}: game code includes only platform/api of the platform layer: ${rest#*:}"
    fi
done < <(grep -HnE "$PLATFORM_INCLUDE" $sources </dev/null || true)

while IFS= read -r file; do
    report "$file: sits loose at the top of platform/; put it in the room of its concern"
done < <(grep -E '^platform/[^/]+$' <<<"$sources" || true)

# A header and its source are one unit; each unit points at the units it
# includes. Every unit is listed, pointing at itself, so one with no includes
# still counts.
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
layer=$(grep -E '^(platform|base)/' <<<"$sources" || true)
for file in $layer; do
    echo "${file%.*} ${file%.*}"
done >"$edges"
# shellcheck disable=SC2086
grep -HoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(platform|base)/[^"]+"' $layer </dev/null |
    sed -E 's/^([^:]+)\.[a-z]+:.*"([^"]+)\.[a-z]+"$/\1 \2/' |
    awk '$1 != $2' >>"$edges" || true
if ! loops=$(LC_ALL=C tsort "$edges" 2>&1 >/dev/null); then
    report "include circle among these files of platform/ and base/:"
    grep -vE 'input contains a loop' <<<"$loops" | sed 's/^tsort: /    /'
fi

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "include rules hold for $(wc -w <<<"$sources") files"
