#!/usr/bin/env bash
# Builds the older releases and runs the clock's tests across them: the named cases and the generated histories in
# which any release runs the world for a spell. Not run by CI: it needs the older releases (build-releases.sh) and a
# build of today's tests, where these tests are skipped without them.
#
#   tools/older-worlds/clock-histories.sh [HISTORIES]     HISTORIES generated histories (66, six from each start)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel)
tests=${GRELO_TESTS:-$repo/build/dev/bin/test_localserver}
"$here/build-releases.sh"
GRELO_CLOCK_HISTORIES=${1:-66} "$tests" --gtest_filter='OlderReleaseClock.*'
