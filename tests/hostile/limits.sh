#!/usr/bin/env bash
# Tight resource limits. With no file writes allowed (a sound library sizes a
# memory file, which counts as one) the game plays on. With a small address
# space it plays; with one too small for the GL driver, it ends with its line
# about the display before the driver can crash for want of memory. The sanitized build reserves more address space than any such limit,
# so that case is left to the plain build.
# Usage: limits.sh GAME MAKE_PNG WORK_DIR
source "$(dirname "$0")/cases.sh" "$@"

cases=("ulimit -f 0: every file write refused|intact|no_file_writes|splash|TERM|0|")
if [[ ${BRINDLEWICK_SANITIZED:-OFF} != ON ]]; then
    cases+=("ulimit -v 500000: little memory|intact|small_address_space|splash|TERM|0|"
        "ulimit -v 300000: too little for the GL driver|intact|tiny_address_space|none|none|1|cannot open its display.*: only 292 MB of address space")
else
    echo "skip ulimit -v: the sanitizers need more address space than the limit"
fi
run_cases "${cases[@]}"
