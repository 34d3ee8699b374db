#!/usr/bin/env bash
# Builds the fuzzers, gives them the game's own data to start from, and runs each for a while. See docs/robustness.md.
#   tools/fuzz/run.sh BUILT_GAME [SECONDS [NAME...]]      for example: tools/fuzz/run.sh build/release 180
# With 0 seconds each runs its seeds once and stops, as CI does: a harness that no longer builds or fails on them fails.
# FORK=N runs each in N processes at once that share what they find, and go on past a finding (a long run).
set -euo pipefail
cd "$(dirname "$0")/../.."
game=$1 seconds=${2:-180}
names=("${@:3}")
((${#names[@]})) || names=(replies screens xml zip animation front_door)
build=build/fuzz
corpus=$build/corpus

# The server's own replies to the commands of the later scenes, and for each source of records: an object with all
# its keys, alone, as a row, and with such rows under each key.
seed_replies() {
    local source keys
    cp tools/fuzz/seeds/replies/*.json "$1"
    for source in src/game/data/*.cpp src/game/data/{records,master}/*.cpp; do
        keys=$(grep -ohE '"[a-z][a-z0-9_]*"' "$source" | sort -u) || continue
        sed 's/$/:1/' <<<"$keys" | paste -sd, | sed 's/.*/{&}/' >"$1/${source##*/}.object"
        sed 's/.*/[&]/' "$1/${source##*/}.object" >"$1/${source##*/}.rows"
        sed 's/$/:[{"id":1}]/' <<<"$keys" | paste -sd, | sed 's/.*/{&}/' >"$1/${source##*/}.nested"
        sed -E 's/(dttm|dt)":1/\1":"2025-05-14 12:00:00"/g' "$1/${source##*/}.rows" >"$1/${source##*/}.dates"
    done
}

# The screens' readers: the server's own replies that reach them, and an object with all the keys of each.
seed_screens() {
    local source keys
    cp tools/fuzz/seeds/screens/*.json "$1"
    for source in src/game/contests/{ranking/ranking_catalogue,standings/standings_rules,voting/vote_lists}.cpp \
        src/game/farm/actions/visit_list.cpp src/game/friends/bonus/friend_bonus_result_popup.cpp; do
        keys=$(grep -ohE '"[a-z][a-z0-9_]*"' "$source" | sort -u) || continue
        sed 's/$/:[{"id":1}]/' <<<"$keys" | paste -sd, | sed 's/.*/{&}/' >"$1/${source##*/}.nested"
        sed 's/$/:1/' <<<"$keys" | paste -sd, | sed 's/.*/{&}/' >"$1/${source##*/}.object"
    done
}

# The files of a first start, each list cut down to its first record.
seed_xml() {
    local file
    "$game/bin/grelo-drive" --data-dir "$build/data" --out "$build" <<<"find farm"
    for file in $(find "$build/data/files" -maxdepth 1 -type f); do
        awk '/^<ArrayOf/ { list = 1 } !done || /^<\// { print } list && /^  <\// { done = 1 }' "$file" >"$1/${file##*/}"
    done
}

# The requests the game sends: a command of each name the journeys send, the pages, the downloads, as journeys sent
# them; and some run together, on one connection and on several.
seed_front_door() { cp tools/fuzz/seeds/front_door/* "$1"; }

smallest() { find "$game/content" -name "$1" -printf '%s %p\n' | sort -n | sed -n '1,30s/^[0-9]* //p' | xargs cp -t "$2" --backup=numbered; }
seed_zip() { smallest '*.zip' "$1"; }
seed_animation() { smallest '*.vordex' "$1"; }

cmake --preset sanitize -B $build -DGRELO_FUZZ=ON "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1" >/dev/null
cmake --build $build --target fuzzers --parallel "${JOBS:-$(nproc)}" >$build/log || { cat $build/log; exit 1; }

fuzz() {
    local name=$1 status=0 extra=()
    [[ -d $corpus/$name ]] || { mkdir -p "$corpus/$name" && "seed_$name" "$corpus/$name"; }
    [[ -f tools/fuzz/$name.dict ]] && extra+=(-dict="tools/fuzz/$name.dict")
    "$build/bin/fuzz_$name" "${limit[@]}" "${extra[@]}" -timeout=25 -close_fd_mask=2 -artifact_prefix="$build/$name-" \
        "$corpus/$name" 2>"$build/$name.log" || status=1
    echo "$name: $(tail -n 1 "$build/$name.log")"
    ((status == 0)) || tail -n 30 "$build/$name.log"
    return $status
}

limit=(-max_total_time="$seconds")
((${FORK:-0})) && limit+=(-fork="$FORK" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
((seconds)) || limit=(-runs=0)
# The front door serves the built game's content, from a world in a temporary folder that a crash leaves behind.
export FUZZ_CONTENT=$(realpath "$game/content")
TMPDIR=$(mktemp -d "$PWD/$build/worlds.XXXXXX") && export TMPDIR && trap 'rm -rf "$TMPDIR"' EXIT
runs=()
for name in "${names[@]}"; do
    fuzz "$name" &
    runs+=($!)
done
status=0
for run in "${runs[@]}"; do wait "$run" || status=1; done
exit $status
