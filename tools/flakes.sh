#!/usr/bin/env bash
# Runs the tests again and again and names every test that did not always pass. See docs/robustness.md.
#   tools/flakes.sh [PRESET...]        sanitize and release unless given
# The unit tests' rounds and the journeys' run side by side. UNIT_RUNS (10) and JOURNEY_RUNS (3) set the rounds, JOBS (3)
# the tests at once in each, LOAD (0) how many busy loops run beside them, WRITERS (1) how many loops write and sync a
# file in the build folder beside them, and FILTER a ctest -R that narrows them all.
# The logs go to build/PRESET/OUT (flakes), which two runs side by side must not share.
set -euo pipefail
cd "$(dirname "$0")/.."

unit_runs=${UNIT_RUNS:-10} journey_runs=${JOURNEY_RUNS:-3} jobs=${JOBS:-3} load=${LOAD:-0} out=${OUT:-flakes}
writers=${WRITERS:-1}
presets=("$@")
((${#presets[@]})) || presets=(sanitize release)
filter=()
[[ -n ${FILTER:-} ]] && filter=(-R "$FILTER")

# Busy loops, at the lowest priority, so that the tests meet a machine as loaded as CI's even when it is quiet.
loaders=()
stop_loaders() { ((${#loaders[@]})) && kill "${loaders[@]}" 2>/dev/null; true; }
trap 'stop_loaders; stop_writers' EXIT
for ((i = 0; i < load; ++i)); do
    nice -n 19 bash -c 'while :; do :; done' &
    loaders+=($!)
done

# Writers that sync to the disk the tests' worlds are on, as other jobs on a CI machine do: each sync of a test's
# commit then waits behind theirs.
writer_pids=()
# start_writers FOLDER
start_writers() {
    for ((i = 0; i < writers; ++i)); do
        nice -n 19 bash -c 'while :; do dd if=/dev/zero of="$1" bs=64k count=4 conv=notrunc,fsync status=none; done' \
            writer "$1/sync-writer-$i" &
        writer_pids+=($!)
    done
}
stop_writers() {
    if ((${#writer_pids[@]})); then
        kill "${writer_pids[@]}" 2>/dev/null || true
        wait "${writer_pids[@]}" 2>/dev/null || true
    fi
    writer_pids=()
}

# round PRESET KIND NUMBER: one run of the unit tests or of the journeys; adds its failures to PRESET's list.
round() {
    local preset=$1 kind=$2 number=$3 build=build/$1 labels
    local log=$build/$out/$kind-$number.log
    [[ $kind == journeys ]] && labels=(-L journey) || labels=(-LE journey)
    local began=$SECONDS before
    before=$(cut -d ' ' -f 1 /proc/loadavg)
    ctest --test-dir "$build" -j "$jobs" --timeout 600 --output-on-failure "${labels[@]}" "${filter[@]}" >"$log" 2>&1 || true
    # From ctest's closing list rather than its files, which the two kinds' runs would share.
    local failed
    failed=$(sed -n '/^The following tests FAILED:/,$s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$log")
    grep -q 'tests passed, ' "$log" || failed+=$'\n'"(the run itself, which did not finish)"
    failed=$(sed '/^$/d' <<<"$failed")
    [[ -n $failed ]] && sed "s/^/$kind $number\t/" <<<"$failed" >>"$build/$out/failures"
    printf '%s %s %d: %d failed, %d s, load %s then %s\n' "$preset" "$kind" "$number" "$(grep -c . <<<"$failed")" \
        $((SECONDS - began)) "$before" "$(cut -d ' ' -f 1 /proc/loadavg)"
}

# rounds PRESET KIND COUNT
rounds() {
    for ((n = 1; n <= $3; ++n)); do round "$1" "$2" "$n"; done
}

status=0
for preset in "${presets[@]}"; do
    build=build/$preset
    [[ -f $build/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
    cmake --build "$build" -j "$jobs" >/dev/null
    # Each test program lists its tests at the first ctest after it was built; two rounds starting at once would both
    # write that list, and one would read it half written.
    ctest --test-dir "$build" -N >/dev/null
    rm -rf "${build:?}/$out"
    mkdir -p "$build/$out"
    : >"$build/$out/failures"
    start_writers "$build/$out"
    rounds "$preset" unit "$unit_runs" &
    unit=$!
    rounds "$preset" journeys "$journey_runs"
    wait "$unit"
    stop_writers
    rm -f "$build/$out"/sync-writer-*

    if [[ -s $build/$out/failures ]]; then
        status=1
        echo "$preset: tests that did not always pass ($unit_runs unit rounds, $journey_runs journey rounds):"
        awk -F '\t' '{ runs[$2] = runs[$2] " " $1; ++times[$2] } END { for (t in times) printf "  %s failed %d times:%s\n", t, times[t], runs[t] }' \
            "$build/$out/failures" | sort
        echo "  logs: $build/$out/"
    else
        echo "$preset: every test passed in all $unit_runs unit rounds and $journey_runs journey rounds"
    fi
done
exit $status
