#!/usr/bin/env bash
# Plants one broken include rule at a time in a small tree and checks that
# check_includes.sh names it and fails; the tree without a plant passes.
#   check_includes_test.sh CHECK_SCRIPT
set -euo pipefail

check=${1:?usage: check_includes_test.sh CHECK_SCRIPT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A tree that keeps every rule. An api source may include a room's header that
# brings a library (api/Graphics.cpp); an api header may not.
make_tree() {
    rm -rf "$work/src"
    mkdir -p "$work/src/core" "$work/src/platform/api" "$work/src/platform/seam" \
        "$work/src/platform/video" "$work/src/platform/headless" "$work/src/platform/web" \
        "$work/src/base"
    printf '#include <SDL.h>\n#include <epoxy/gl.h>\n#include "platform/video/TWindow.h"\n' \
        >"$work/src/platform/video/TWindow.cpp"
    printf '#include "base/TList.h"\n#include "platform/video/TWindow.h"\n' \
        >"$work/src/platform/api/Graphics.cpp"
    printf '#pragma once\n' >"$work/src/platform/api/Graphics.h"
    printf '#pragma once\n#include "platform/api/Graphics.h"\n' >"$work/src/platform/seam/TPlatform.h"
    printf '#pragma once\n#include "platform/video/TEvents.h"\n' >"$work/src/platform/video/TWindow.h"
    printf '#pragma once\n#include <SDL.h>\n' >"$work/src/platform/video/TEvents.h"
    printf '#include "platform/api/Graphics.h"\n' >"$work/src/platform/web/TPage.cpp"
    printf '#pragma once\n' >"$work/src/base/TList.h"
    printf '#include "platform/api/Graphics.h"\n#include "base/TList.h"\n' >"$work/src/core/TGame.cpp"
}

checks=0
failures=0
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

make_tree
checks=$((checks + 1))
if ! output=$("$check" "$work/src" 2>&1); then
    fail "a tree that keeps the rules was refused: $output"
fi

# file | line planted | what the report must say
cases='
core/TGame.cpp|#include <SDL.h>|core/TGame.cpp:3: only platform/video, audio, input and media may include
platform/headless/TFake.cpp|#include <AL/al.h>|platform/headless/TFake.cpp:1: only platform
platform/api/Graphics.cpp|#include FT_FREETYPE_H|platform/api/Graphics.cpp:3: only platform
base/TList.h|#include "png.h"|base/TList.h:2: only platform
core/TGame.cpp|#include "platform/video/TWindow.h"|core/TGame.cpp:3: game code includes only platform/api
core/TGame.cpp|#include "platform/seam/TPlatform.h"|core/TGame.cpp:3: game code includes only platform/api
platform/Loose.cpp|#include "base/TList.h"|platform/Loose.cpp: sits loose at the top of platform/
platform/video/TWindow.h|#include "platform/api/Graphics.h"|include circle
platform/web/TPage.cpp|#include "platform/video/TEvents.h"|platform/web/TPage.cpp:2: platform/video/TEvents.h brings a library
platform/headless/TFake.cpp|#include "platform/video/TWindow.h"|platform/headless/TFake.cpp:1: platform/video/TWindow.h brings a library
platform/api/Graphics.h|#include "platform/video/TEvents.h"|platform/api/Graphics.h:2: platform/video/TEvents.h brings a library
platform/seam/TPlatform.h|#include "platform/video/TWindow.h"|platform/seam/TPlatform.h:3: platform/video/TWindow.h brings a library
'
while IFS='|' read -r file line expected; do
    [ -n "$file" ] || continue
    make_tree
    checks=$((checks + 1))
    echo "$line" >>"$work/src/$file"
    if output=$("$check" "$work/src" 2>&1); then
        fail "$line in $file passed"
    elif ! grep -qF "$expected" <<<"$output"; then
        fail "$line in $file: expected '$expected', got: $output"
    fi
done <<<"$cases"

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
