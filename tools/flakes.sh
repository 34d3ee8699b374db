#!/usr/bin/env bash
# Runs the tests again and again and names every test that did not always pass. See docs/robustness.md.
#   tools/flakes.sh [PRESET...]        sanitize and release unless given
# UNIT_RUNS (10) and JOURNEY_RUNS (3) set the rounds, JOBS (3) the tests at once, LOAD (0) how many busy loops run
# beside them, and FILTER a ctest -R that narrows every round.
set -euo pipefail
cd "$(dirname "$0")/.."

unit_runs=${UNIT_RUNS:-10} journey_runs=${JOURNEY_RUNS:-3} jobs=${JOBS:-3} load=${LOAD:-0}
presets=("$@")
((${#presets[@]})) || presets=(sanitize release)
filter=()
[[ -n ${FILTER:-} ]] && filter=(-R "$FILTER")

# Busy loops, at the lowest priority, so that the tests meet a machine as loaded as CI's even when it is quiet.
loaders=()
stop_loaders() { ((${#loaders[@]})) && kill "${loaders[@]}" 2>/dev/null; true; }
trap stop_loaders EXIT
for ((i = 0; i < load; ++i)); do
    nice -n 19 bash -c 'while :; do :; done' &
    loaders+=($!)
done

# round PRESET KIND NUMBER: one run of the unit tests or of the journeys; adds its failures to PRESET's list.
round() {
    local preset=$1 kind=$2 number=$3 build=build/$1 labels
    local log=$build/flakes/$kind-$number.log failed=$build/Testing/Temporary/LastTestsFailed.log
    [[ $kind == journeys ]] && labels=(-L journey) || labels=(-LE journey)
    rm -f "$failed"
    local began=$SECONDS before
    before=$(cut -d ' ' -f 1 /proc/loadavg)
    ctest --test-dir "$build" -j "$jobs" --timeout 600 --output-on-failure "${labels[@]}" "${filter[@]}" >"$log" 2>&1 || true
    local count=0
    if [[ -f $failed ]]; then
        count=$(wc -l <"$failed")
        sed "s/^[0-9]*:/$kind $number\t/" "$failed" >>"$build/flakes/failures"
    fi
    grep -q 'tests passed\|tests failed' "$log" || {
        echo "$preset $kind $number: ctest did not finish, see $log"
        echo -e "$kind $number\t(the run itself)" >>"$build/flakes/failures"
    }
    printf '%s %s %d: %d failed, %d s, load %s then %s\n' "$preset" "$kind" "$number" "$count" $((SECONDS - began)) \
        "$before" "$(cut -d ' ' -f 1 /proc/loadavg)"
}

status=0
for preset in "${presets[@]}"; do
    build=build/$preset
    [[ -f $build/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
    cmake --build "$build" -j "$jobs" >/dev/null
    rm -rf "$build/flakes"
    mkdir -p "$build/flakes"
    : >"$build/flakes/failures"
    for ((n = 1; n <= unit_runs; ++n)); do round "$preset" unit "$n"; done
    for ((n = 1; n <= journey_runs; ++n)); do round "$preset" journeys "$n"; done

    if [[ -s $build/flakes/failures ]]; then
        status=1
        echo "$preset: tests that did not always pass ($unit_runs unit rounds, $journey_runs journey rounds):"
        awk -F '\t' '{ runs[$2] = runs[$2] " " $1; ++times[$2] } END { for (t in times) printf "  %s failed %d times:%s\n", t, times[t], runs[t] }' \
            "$build/flakes/failures" | sort
        echo "  logs: $build/flakes/"
    else
        echo "$preset: every test passed in all $unit_runs unit rounds and $journey_runs journey rounds"
    fi
done
exit $status
