#!/usr/bin/env bash
# The crowded frame in the browser against the desktop build, in one session: the
# web build of the scene (CrowdedFrames.cpp) timed in headless Chromium over rounds
# of frames, then the desktop benchmark's crowded frame (RealBackendFigures, on the
# offscreen SDL driver), as often as DESKTOP_RUNS says. Needs scripts/web.sh done and
# a release build of the benchmarks and their data (cmake --preset release; cmake
# --build --preset release --target brindlewick_bench brindlewick_data).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
DESKTOP_RUNS=${DESKTOP_RUNS:-3}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cmake --build build/web-build -j2 --target brindlewick_crowded
bash tests/web/install.sh "$ROOT/build/web-bench/modules" >/dev/null
node bench/web/program.cjs build/web-build/web-bench "$ROOT/build/web-bench/modules" \
    "$ROOT/build/web-bench/run"

# The desktop's crowded frame as milliseconds per frame, one line a run.
for _ in $(seq "$DESKTOP_RUNS"); do
    build/release/brindlewick_bench --benchmark_filter=RealBackendFigures 2>/dev/null |
        grep -o 'crowded_fps=[0-9.]*' | awk -F= '{printf "desktop crowded_frame_ms %.3f\n", 1000 / $2}'
done
