#!/usr/bin/env bash
# Sets everything up, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
# The game and its data are all it starts: the tests and benchmarks are left to
# scripts/test.sh (or a plain cmake --build --preset release).
cmake --build --preset release --target brindlewick brindlewick_data
exec build/release/brindlewick
