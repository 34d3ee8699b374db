#!/usr/bin/env bash
# Plays the clock's generated histories (first starts, and worlds with a history, which the suite skips), the whole
# selection that the suite plays two of, and every history across the older releases (where they are built) on the
# `grelo-server` program rather than the game's own server: its calendar, boot clock and boot's id are what the test
# writes (tests/localserver/machine_clock_preload.cpp), and the release is the build's, so nothing may be built while
# it runs. Each history takes a few seconds.
#   tools/clock-program.sh [PRESET]        dev unless given
# FILTER narrows the tests (a gtest filter); the log goes to build/PRESET/clock-program.log.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-dev}
cmake --build "build/$preset" --target test_localserver -j3 >/dev/null
filter=${FILTER:-'NewWorldAnchor.Generated*:NewWorldAnchor.SelectedFirstStarts*:OlderReleaseClock.HistoriesAcrossReleases*'}
log=build/$preset/clock-program.log
echo "Playing $filter on grelo-server; the log is $log"
status=0
GRELO_CLOCK_HISTORIES=program GRELO_CLOCK_CHAINS=program "build/$preset/bin/test_localserver" --gtest_filter="$filter" >"$log" 2>&1 || status=$?
grep -E '^\[ +(OK|FAILED|SKIPPED) +\]|histories (broke|failed)' "$log" || true
exit "$status"
