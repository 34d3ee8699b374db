#!/usr/bin/env bash
# Lets the monkey play many seeds, taking the prepared players in turn. See docs/robustness.md.
#   tools/monkey.sh [PRESET [FIRST_SEED [LAST_SEED [STEPS]]]]      JOBS sets how many play at once
set -euo pipefail
cd "$(dirname "$0")/.."

export build=build/${1:-sanitize} steps=${4:-5000}
export LSAN_OPTIONS="suppressions=$PWD/tools/leak-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1

play() {
    local seed=$1 out=$build/monkey/$1
    local starts=("player new" "player farmer" "player married" "player veteran" "new device")
    mkdir -p "$out"
    printf '%s\nmonkey %d %d\n' "${starts[seed % ${#starts[@]}]}" "$seed" "$steps" >"$out/run.journey"
    if "$build/bin/grelo-drive" --out "$out" "$out/run.journey" >"$out/log" 2>&1; then
        grep '^monkey' "$out/log"
    else
        echo "monkey $seed: FAILED, see $out/log"
        return 1
    fi
}
export -f play

seq "${2:-1}" "${3:-20}" | xargs -P "${JOBS:-$(nproc)}" -I{} bash -c 'play {}'
