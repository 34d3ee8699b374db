#!/usr/bin/env bash
# Floods the front door from several programs at once, at the sizes the suite leaves out: DoorShareTest's generated
# floods (two to four programs, forks of 10 to 500 processes that come and go, every kind of client) and the floods
# that once held a player or shut the door, at each bound of files a machine gives, quiet and with the machine busy,
# beside the game's in-process server and the release `grelo-server`. See docs/robustness.md, "Bounds of the gate".
# Each flood prints, with GRELO_COSTS, the player's and the newcomers' times and counts, another program's newcomer
# and the player's command on a fresh connection among them, against a plain server with no door asked the same way.
# Not run by CI: each seed floods for seconds with thousands of connections.
#
#   tools/door-floods.sh [SEEDS]        (5 generated floods a run)
#
# BOUNDS ("2048 4096 own") the bounds of open files each run is held to, the test's process and its server's and the
# floods' alike ("own" leaves the machine's); SERVERS ("in-process release"; empty for none) beside which server, the release one
# being GRELO_SERVER (build/release/bin/grelo-server, else build/dev/bin's); LOAD (twice the cores) the busy loops of
# a busy run and NICE (0) their priority, BUSY ("quiet busy") which runs; FIRST (1) the first seed; GRELO_TESTS the
# test program (build/dev/bin/test_localserver). Each run's counts and times go to OUT (build/dev/door-floods), one
# log a run; the script ends with 1 if any run failed.
#
# With GAME=1 it then plays the game's newcomer headless (GRELO_DRIVE, build/release/bin/grelo-drive else
# build/dev/bin's) from an empty data folder to its farm through tools/door-newcomer.steps beside each of GAME_FLOODS
# (grelo-flood's parts, one flood a line) against the release server, quiet and busy as above: any error window on
# the way fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=${1:-5}
bounds=${BOUNDS:-2048 4096 own}
servers=${SERVERS-in-process release}
busy=${BUSY:-quiet busy}
load=${LOAD:-$((2 * $(nproc)))}
first=${FIRST:-1}
tests=${GRELO_TESTS:-build/dev/bin/test_localserver}
release=${GRELO_SERVER:-}
if [[ -z $release ]]; then
    release=build/release/bin/grelo-server
    [[ -x $release ]] || release=build/dev/bin/grelo-server
fi
out=${OUT:-build/dev/door-floods}
mkdir -p "$out"

loaders=()
stop_loaders() {
    if ((${#loaders[@]})); then
        kill "${loaders[@]}" 2>/dev/null || true
        wait "${loaders[@]}" 2>/dev/null || true
    fi
    loaders=()
}
trap stop_loaders EXIT

failed=0
for machine in $busy; do
    if [[ $machine == busy ]]; then
        for ((i = 0; i < load; ++i)); do
            nice -n "${NICE:-0}" bash -c 'while :; do :; done' &
            loaders+=($!)
        done
    fi
    for bound in $bounds; do
        limit=()
        [[ $bound == own ]] || limit=(prlimit "--nofile=$bound:$bound")
        for server in $servers; do
            log=$out/$machine-$bound-$server.log
            environment=(GRELO_DOOR_FLOODS="$seeds" GRELO_DOOR_SEED="$first" GRELO_COSTS=1)
            [[ $server == release ]] && environment+=(GRELO_DOOR_SERVER="$(realpath "$release")")
            echo "== $machine machine, files $bound, beside the $server server (load $(cut -d' ' -f1 /proc/loadavg))" |
                tee "$log"
            if env "${environment[@]}" "${limit[@]}" "$tests" --gtest_filter='DoorShareTest.Beside*:DoorShareTest.TheFloods*' \
                >>"$log" 2>&1; then
                echo "   passed" | tee -a "$log"
            else
                failed=1
                grep -E 'Failure|seed [0-9]+:' -A2 "$log" | head -30 || true
                echo "   FAILED: $log"
            fi
        done
    done
    if [[ ${GAME:-0} == 1 ]]; then
        drive=${GRELO_DRIVE:-build/release/bin/grelo-drive}
        [[ -x $drive ]] || drive=build/dev/bin/grelo-drive
        flooder=$(dirname "$tests")/grelo-flood
        game_floods=${GAME_FLOODS:-"gone:4000 forks:40 apart:1
gone:4000 forks:40
gone:4000 forks:20 apart:1
gone:3000 forks:300 apart:1
gone:4000"}
        while read -r flood; do
            [[ -n $flood ]] || continue
            folder=$(mktemp -d)
            mkdir "$folder/world" "$folder/game"
            log=$out/$machine-game-${flood// /-}.log
            exec {said}< <(exec "$release" --port 0 --data-dir "$folder/world" 2>/dev/null)
            server=$!
            read -r line <&"$said"
            port=${line##*:}
            coproc FLOOD { exec "$flooder" "$port" 1 "" $flood >/dev/null; }
            flooding=$FLOOD_PID
            sleep 2
            start=$(date +%s%N)
            if "$drive" --server "http://127.0.0.1:$port" --data-dir "$folder/game" --out "$folder" \
                tools/door-newcomer.steps >"$log" 2>&1; then
                echo "== $machine machine, the game's newcomer beside $flood: at its farm in" \
                    "$((($(date +%s%N) - start) / 1000000)) ms" | tee -a "$log"
            else
                failed=1
                echo "== $machine machine, the game's newcomer beside $flood: FAILED: $log"
            fi
            kill "$flooding"
            wait "$flooding" 2>/dev/null || true
            kill "$server"
            wait "$server" 2>/dev/null || true
            exec {said}<&-
            rm -rf "$folder"
        done <<<"$game_floods"
    fi
    stop_loaders
done
exit "$failed"
