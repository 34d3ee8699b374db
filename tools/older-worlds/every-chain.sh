#!/usr/bin/env bash
# Opens every committed fixture once with each release later than those that wrote it, started and stopped and with
# its players coming back, and runs the older-world tests of today's server on each of those chains. Not run by CI:
# it needs the older releases (build-releases.sh) and a build of today's tests.
#
#   tools/older-worlds/every-chain.sh [DIR] [GTEST-FILTER]
#
# The chains are kept in DIR (a new temporary folder without one), beside links to the committed fixtures; a chain
# already in DIR is not made again. JOBS releases run side by side (4). DEPTH middle releases at most (2) stand
# between a committed world and today's server: each is started and stopped, or played, so every further one
# doubles the chains and more. CHAINS, a shell pattern, makes only the chains it matches (`'*-lived-here*'`: the
# worlds lived here and there).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel)
dir=${1:-$(mktemp -d)}
filter=${2:-*_through_*}
tests=${GRELO_TESTS:-$repo/build/dev/bin/test_localserver}
committed=$repo/tests/localserver/older_worlds
mkdir -p "$dir"

# A chain goes on through each later release in turn, so the chains are made a middle release at a time.
"$here/build-releases.sh"
export GRELO_CHAIN_DEPTH=${DEPTH:-2}
while :; do
    "$here/make-fixtures.sh" --list --every-chain "$dir" ${CHAINS:+"$CHAINS"} | while read -r name; do
        [[ -f $dir/$name.zip ]] || grep -qx "$name" "$dir/refused" 2>/dev/null || echo "$name"
    done >"$dir/to-make"
    [[ -s $dir/to-make ]] || break
    echo "$(wc -l <"$dir/to-make") chains to make in $dir" >&2
    GRELO_RELEASES_BUILT=1 xargs -P "${JOBS:-4}" -n 6 "$here/make-fixtures.sh" --every-chain "$dir" \
        <"$dir/to-make" 2>>"$dir/made.log" || {
        tail -20 "$dir/made.log" >&2
        exit 1
    }
done

# The tests read the folder's manifest: the chains' lines and the committed fixtures'.
for zip in "$committed"/*.zip; do
    [[ -e $dir/${zip##*/} ]] || ln -s "$zip" "$dir/"
done
awk -F'\t' 'FILENAME == ARGV[1] { if (!/^#/) made[$1] = 1; print; next } !/^#/ && !($1 in made)' \
    "$dir/manifest.tsv" "$committed/manifest.tsv" >"$dir/all.tsv"
mv "$dir/all.tsv" "$dir/manifest.tsv"
# In JOBS shards side by side; each chain's faults are in its shard's log, and a run with more shards left more.
rm -f "$dir"/tests.*.log
pids=()
for ((shard = 0; shard < ${JOBS:-4}; ++shard)); do
    GRELO_OLDER_WORLDS=$dir GTEST_TOTAL_SHARDS=${JOBS:-4} GTEST_SHARD_INDEX=$shard \
        "$tests" --gtest_filter="Fixtures/$filter" >"$dir/tests.$shard.log" 2>&1 &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
grep -h '^\[  FAILED  \] Fixtures' "$dir"/tests.*.log | sed 's/, where.*//' | sort -u || true
echo "$(cat "$dir"/tests.*.log | grep -c '^\[       OK \]') passed" >&2
exit $status
