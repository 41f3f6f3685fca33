#!/usr/bin/env bash
# Installs the browser test's Node packages, as package-lock.json pins them, into
# MODULES_DIR; only when the lock changed since the last install. No browser is
# downloaded: the tests drive the machine's own Chromium and Firefox (and
# WebKit through plain WebDriver, with no package).
set -euo pipefail
if [[ $# -ne 1 ]]; then
    echo "usage: $0 MODULES_DIR" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
into=$1
mkdir -p "$into"
if cmp -s "$here/package-lock.json" "$into/package-lock.json" &&
    [[ -f $into/node_modules/.package-lock.json ]]; then
    exit 0
fi
cp "$here/package.json" "$here/package-lock.json" "$into/"
cd "$into"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error
