#!/usr/bin/env bash
# Kills a first start at random moments, and damages the files that the game keeps. Every next start must reach the farm
# with the same account. See docs/robustness.md.
#   tools/bad-starts.sh DRIVER kill COUNT
#   tools/bad-starts.sh DRIVER damage all|each
set -euo pipefail
driver=$1
steps=$(cd "$(dirname "$0")/../tests/journeys/common" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
files=$data/files
starts=0 failures=0

cat >"$work/first.journey" <<END
include $steps/newcomer.steps
include $steps/register.steps
file registered yes
find farm
END

drive() { "$driver" --data-dir "$data" --out "$work/out" "$@" >"$work/log" 2>&1; }
milliseconds() { date +%s%3N; }

first_start() {
    drive "$work/first.journey" || { cat "$work/log"; exit 1; }
}

# Starts the game on what is left in the data folder. $2 is the device id that it must keep, if there is one.
check_start() {
    local lines="find farm"
    [[ -e $files/registered ]] && lines+=$'\nexpect not sent register'
    starts=$((starts + 1))
    if ! drive <<<"$lines"; then
        tail -n 20 "$work/log"
    elif [[ -n $2 && $(cat "$files/uuid") != "$2" ]]; then
        echo "the device id has changed"
    else
        echo "fine after $1"
        return 0
    fi
    echo "FAILED after $1"
    failures=$((failures + 1))
}

kill_starts() {
    local began=$(milliseconds) whole moment
    first_start
    whole=$(($(milliseconds) - began))
    for _ in $(seq "$1"); do
        rm -rf "$data"
        moment=$((1 + (RANDOM * 32768 + RANDOM) % whole))
        timeout --foreground --signal KILL "${moment}e-3" "$driver" --data-dir "$data" --out "$work/out" \
            "$work/first.journey" >/dev/null 2>&1 || true
        check_start "a kill at $moment ms of $whole" "$(cat "$files/uuid" 2>/dev/null)"
    done
}

spoil() {
    local how=$1 file
    shift
    case $how in
    emptying) truncate --size 0 "$@" ;;
    halving) for file; do truncate --size $(($(stat --format %s "$file") / 2)) "$file"; done ;;
    scrambling) shred --exact --iterations 1 "$@" ;;
    esac
}

# Damages the files at and below the given paths together, in each of the ways.
damage() {
    local name=$1 how victims
    shift
    for how in emptying halving scrambling; do
        rm -rf "$data"
        cp -a "$work/whole" "$data"
        mapfile -t victims < <(find "$@" -type f)
        spoil $how "${victims[@]}"
        check_start "$how $name" "$(cat "$work/whole/files/uuid")"
    done
}

damage_files() {
    local paths path
    first_start
    cp -a "$data" "$work/whole"
    # The server's world is not the game's to mend, and nothing can stand in for the last copy of the device id.
    mapfile -t paths < <(find "$files" "$files/CACHE" -mindepth 1 -maxdepth 1 \
        ! -name server ! -name CACHE ! -name uuid_copy ! -name registered)
    if [[ $1 == all ]]; then
        damage "everything" "${paths[@]}"
    else
        for path in "${paths[@]}" "$files/uuid_copy"; do damage "${path#"$files/"}" "$path"; done
    fi
}

case $2 in
kill) kill_starts "$3" ;;
damage) damage_files "$3" ;;
*) echo "say kill or damage" && exit 2 ;;
esac
echo "$starts starts, $failures failed"
((failures == 0))
