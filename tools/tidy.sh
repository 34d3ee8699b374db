#!/usr/bin/env bash
# Runs the checks of .clang-tidy over src/ and tools/, or over the given sources.
#   tools/tidy.sh [BUILD_FOLDER [SOURCE...]]      JOBS sets how many run at once
# The folder must have been built with Clang 19: its precompiled header is read.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/dev}
if [ ! -f "$build/compile_commands.json" ]; then
    echo "$build has no compile_commands.json: configure and build it first" >&2
    exit 2
fi

# By default what the folder compiles of src/ and tools/: the fuzzers are only in a folder configured for them.
sources() {
    if [ $# -gt 0 ]; then
        printf '%s\n' "$@"
    else
        sed -nE 's#^ *"file": "'"$PWD"'/((src|tools)/.*\.cpp)",?$#\1#p' "$build/compile_commands.json" | sort -u
    fi
}

# Without carets Clang does not count aloud the warnings that it hid in system headers.
sources "${@:2}" |
    xargs -P "${JOBS:-$(nproc)}" -n 1 clang-tidy-19 -p "$build" --quiet --extra-arg=-fno-caret-diagnostics
