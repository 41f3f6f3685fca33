#!/usr/bin/env bash
# How long making pictures holds up the page in the browser (PictureFrames.cpp):
# the loads before the first frame, the longest call of the sliced preloader for
# the pictures made between frames, each picture made whole as a screen asks for
# it, and the texture upload of a full-screen picture, in headless Chromium, over
# RUNS page loads (3 by default). Needs scripts/web.sh done.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
RUNS=${RUNS:-3}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cmake --build build/web-build -j2 --target brindlewick_pictures
bash tests/web/install.sh "$ROOT/build/web-bench/modules" >/dev/null
for run in $(seq "$RUNS"); do
    echo "page load $run"
    node bench/web/program.cjs build/web-build/web-bench "$ROOT/build/web-bench/modules" \
        "$ROOT/build/web-bench/run" brindlewick_pictures
done
