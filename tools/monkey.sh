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
    local status=0
    "$build/bin/grelo-drive" --out "$out" "$out/run.journey" >"$out/log" 2>&1 || status=$?
    # A failed seed still tells how far it got, unless it died before it could.
    grep '^monkey\|^  scenes' "$out/log" || echo "monkey $seed: no summary"
    ((status == 0)) || echo "monkey $seed: FAILED, see $out/log"
    return $status
}
export -f play

status=0
seq "${2:-1}" "${3:-20}" | xargs -P "${JOBS:-$(nproc)}" -I{} bash -c 'play {}' || status=$?

# A seed that missed a scene which another seed of the same start reached could have got there by taps. Each seed says
# whether it did.
for seed in $(seq "${2:-1}" "${3:-20}"); do
    log=$build/monkey/$seed/log
    [[ -f $log ]] && printf '%s\t%s\t%s\n' "$seed" "$(head -n 1 "$build/monkey/$seed/run.journey")" \
        "$(sed -n 's/^  scenes reached: //p' "$log")"
done | awk -F '\t' '
    { seed[NR] = $1; start[NR] = $2; n = split($3, names, " "); for (i = 1; i <= n; ++i) { has[NR, names[i]] = 1; all[$2, names[i]] = 1 } }
    END {
        for (r = 1; r <= NR; ++r) {
            missed = ""
            for (key in all) { split(key, part, SUBSEP); if (part[1] == start[r] && !has[r, part[2]]) missed = missed " " part[2] }
            if (missed != "") printf "monkey %s (%s) missed what other seeds of that start reached:%s\n", seed[r], start[r], missed
            else printf "monkey %s (%s) reached all that other seeds of that start reached\n", seed[r], start[r]
        }
    }'
exit $status
