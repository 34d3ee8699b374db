#!/usr/bin/env bash
# Plays written histories with the servers of the older releases (those in tools/older-worlds/releases), the clock turned and TZ set for each run, and
# keeps the worlds they wrote as the fixtures of tests/localserver/older_release_worlds_test.cpp. Not run by CI.
#
#   tools/older-worlds/make-fixtures.sh [--list] [--every-chain DIR] [PATTERN...]
#
# PATTERN picks the fixtures whose names match it (a shell pattern); without one, all are made again. Each fixture is
# tests/localserver/older_worlds/NAME.zip, holding the world as an SQL dump (world.sql), what the releases paid
# (paid.tsv) and the players' devices (players.txt), and a line of manifest.tsv. The releases are built first, into
# ${XDG_CACHE_HOME:-~/.cache}/grelo-older-releases (see build-releases.sh).
#
# With --every-chain, each committed fixture is instead opened once by every release later than those that wrote it,
# as the chains below are, and the chains are kept in DIR, not committed: tools/older-worlds/every-chain.sh runs the
# tests on them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel)
cache=${GRELO_OLDER_RELEASES:-${XDG_CACHE_HOME:-$HOME/.cache}/grelo-older-releases}
out=$repo/tests/localserver/older_worlds
# The releases in the order they were made; the histories are played by the first.
mapfile -t order < <(grep -v '^#' "$here/releases")
old=${order[0]}
# This release, as the repository's build of today's tests (with the world driver in it) records itself, for the
# chains that go back and forth.
this=$(git -C "$repo" rev-parse --short=8 HEAD)
program() {
    if [[ $1 == "$this" || $1 == here ]]; then echo "${GRELO_TESTS:-$repo/build/dev/bin/test_localserver}"; else echo "$cache/$1/build/dev/bin/test_localserver"; fi
}

list=false
chains=''
patterns=()
while (($#)); do
    case $1 in
    --list) list=true ;;
    --every-chain) chains=$2; shift ;;
    *) patterns+=("$1") ;;
    esac
    shift
done
# Where the worlds made are kept.
dest=${chains:-$out}
((${#patterns[@]})) || patterns=('*')

wanted() {
    local pattern
    for pattern in "${patterns[@]}"; do
        # shellcheck disable=SC2053
        [[ $1 == $pattern ]] && return 0
    done
    return 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The local date `days` after `date`.
day() { date -ud "$1 +${2:-0} days" +%F; }
# The Monday on which the couples' four weeks that hold `date` begin: every 28 days from Monday 5 January 1970.
four_weeks() {
    local n=$(($(date -ud "$1" +%s) / 86400))
    date -ud "@$(((n - (n - 4) % 28) * 86400))" +%F
}

# "America/New_York" is named "new-york" in a fixture's name.
plain() {
    local city=${1##*/}
    city=${city,,}
    echo "${city//_/-}"
}

name='' world='' releases=() zones=()

# begin NAME: starts a fixture's world; false when the fixture is not wanted.
begin() {
    [[ $chains && $1 != *-through-* ]] && return 1
    wanted "$1" || return 1
    if $list; then echo "$1"; return 1; fi
    name=$1 world=$work/$1 releases=() zones=()
    rm -rf "$world"
    mkdir -p "$world"
}

# leg RELEASE ZONE [OPTION]: plays the history on stdin with that release, TZ=ZONE, --time-zone OPTION.
leg() {
    local release=$1 zone=$2 history=$world.history.${#releases[@]}
    cat >"$history"
    releases+=("$release") zones+=("$zone")
    if ! TZ=$zone GRELO_HISTORY=$history GRELO_WORLD=$world GRELO_RELEASE=$release GRELO_TIME_ZONE=${3:-} \
        "$(program "$release")" --gtest_filter=OlderWorldDriver.PlaysAHistory \
        >"$world.log" 2>&1; then
        # A release that would not open the world left it as it was: that chain is the straight one.
        if [[ $chains ]] && grep -q 'Nothing was changed' "$world.log"; then return 1; fi
        cat "$world.log" >&2
        echo "$name: $release in $zone failed" >&2
        exit 1
    fi
}

# keep OPTION 'DATE TIME': today's server is to open the world with --time-zone OPTION at that moment in OPTION.
keep() {
    local opened
    opened=$(TZ=$1 date -d "$2" +%s)
    touch "$world/paid.tsv"
    sqlite3 "$world/world.sqlite" .dump >"$world/world.sql"
    # And the phones that accounts moved off, where a history moved one.
    local files='world.sql paid.tsv players.txt'
    [[ -f $world/left.txt ]] && files+=' left.txt'
    # And what each release answered the phones that came back with their receipts.
    [[ -f $world/receipts.tsv ]] && files+=' receipts.tsv'
    # And what the players saw and bought, where a history noted it.
    [[ -f $world/views.tsv ]] && files+=' views.tsv'
    [[ -f $world/orders.tsv ]] && files+=' orders.tsv'
    # Packed by today's build, which holds the driver too.
    GRELO_PACK=$dest/$name.zip GRELO_WORLD=$world GRELO_PACK_FILES=$files \
        "$(program here)" --gtest_filter=OlderWorldDriver.PacksAFixture >"$world.log" 2>&1 ||
        { cat "$world.log" >&2; exit 1; }
    local IFS=,
    # A chain through this release is judged by its own test, not by the manifest's, whose chains begin with an
    # older release and are held to what it owed.
    [[ ${releases[0]} != here && ,${releases[*]}, == *,here,* ]] ||
        printf '%s\t%s\t%s\t%s\t%s\n' "$name" "${releases[*]}" "${zones[*]}" "$1" "$opened" >>"$work/manifest"
    echo "$name: ${releases[*]} in ${zones[*]}, opened $2 in $1, $(stat -c %s "$dest/$name.zip") bytes" >&2
}

# The players: 1001 and 1002 are a couple, as are 1003 and 1004; 1005 and 1006 farm. Every one harvests, so that all
# stand in the weekly harvest ranking (11); the couples stand in the couples' closeness (13).
cast() {
    cat <<EOF
players 6
set 1001 wedding 1001 1002
set 1003 wedding 1003 1004
set 1001 klevel 20
set 1003 klevel 25
harvest 1005 3
harvest 1006 1
harvest 1002 2
harvest 1003 1
EOF
}

# A couples' period and a week that end before a change of summer time on Sunday `change`, and the weeks around it,
# in `zone`. The wife 1002 opens the couples' period that ended before, on its next Monday; 1003 opens it then and
# again after the change, when the first release publishes it again counted back in 24-hour days; 1001 and 1004 open
# nothing. 1005 opens each week as it comes, 1006 only after the change.
summer_time() {
    local zone=$1 change=$2 start
    start=$(four_weeks "$(day "$change" -6)")
    leg $old "$zone" <<EOF
at $(day "$start" -3) 10:00
$(cast)
at $start 10:00
open 1002 13
open 1003 13 1
open 1005 11
harvest 1005 2
harvest 1006 4
at $(day "$change" -6) 10:00
open 1005 11
harvest 1005 1
harvest 1006 2
harvest 1004 1
at $(day "$change" -1) 12:00
look 1005
at $change 12:00
look 1001
open 1003 13
open 1006 11
harvest 1005 1
harvest 1006 1
at $(day "$change" 1) 10:00
open 1005 11
look 1001
harvest 1006 1
EOF
}

# Plays on with a later release two days after the change, opening nothing of the couples'.
later() {
    local release=$1 zone=$2 change=$3
    leg "$release" "$zone" <<EOF
at $(day "$change" 2) 10:00
look 1001 1002 1003 1004
open 1005 11
harvest 1006 2
EOF
}

# A laptop that travels: the world lived in `from`, and from Thursday 17 December 2026 in `to`, with the first
# release or with `release`, started there with --time-zone `option`. The couples' four weeks end on Sunday
# 20 December, after the move. With `midweek`, the world stays in `from` a week more, moves on Thursday 24 December
# and is handed over on Saturday 26 December, while the week of the move runs with scores kept under both zones'
# Mondays.
move() {
    local from=$1 to=$2 release=${3:-$old} option=${4:-} midweek=${5:-}
    local stay="" after="at 2026-12-21 10:00
open 1005 11
open 1002 13
open 1003 13 1
harvest 1005 2
harvest 1006 1
at 2026-12-22 10:00
open 1006 11
harvest 1004 1" moved=2026-12-17 saturday=2026-12-19
    if [[ $midweek ]]; then
        stay="at 2026-12-17 10:00
harvest 1005 1
at 2026-12-21 10:00
open 1005 11
open 1002 13
open 1003 13 1
harvest 1005 2
harvest 1006 1
at 2026-12-23 20:00
harvest 1006 1"
        after="" moved=2026-12-24 saturday=2026-12-26
    fi
    leg $old "$from" <<EOF
at 2026-12-04 10:00
$(cast)
at 2026-12-07 10:00
open 1005 11
open 1006 11
harvest 1005 2
harvest 1006 1
at 2026-12-14 10:00
open 1005 11
open 1002 11
harvest 1005 2
harvest 1006 3
harvest 1001 1
at 2026-12-16 20:00
harvest 1006 1
$stay
EOF
    leg "$release" "$to" "$option" <<EOF
at $moved 10:00
look 1001
harvest 1005 1
harvest 1006 2
at $saturday 10:00
harvest 1002 1
$after
EOF
}

cd "$repo"
# GRELO_RELEASES_BUILT says that they are built already, as when several of these run side by side.
$list || [[ ${GRELO_RELEASES_BUILT:-} ]] || "$here/build-releases.sh"
mkdir -p "$out"

# The issue's couple: New York's four weeks to 14 February 2027, published again on 14 March.
if begin new-york-couple; then
    summer_time America/New_York 2027-03-14
    keep America/New_York '2027-03-17 10:00'
fi
for release in 4e66e066 182f46df; do
    if begin "new-york-couple-then-$release"; then
        summer_time America/New_York 2027-03-14
        later $release America/New_York 2027-03-14
        keep America/New_York '2027-03-17 10:00'
    fi
done
if begin new-york-couple-then-4e66e066-then-182f46df; then
    summer_time America/New_York 2027-03-14
    later 4e66e066 America/New_York 2027-03-14
    later 182f46df America/New_York 2027-03-15
    keep America/New_York '2027-03-18 10:00'
fi
if begin new-york-couple-then-taipei; then
    summer_time America/New_York 2027-03-14
    leg $old Asia/Taipei <<EOF
at 2027-03-18 10:00
look 1001 1005
harvest 1006 2
at 2027-03-22 10:00
open 1005 11
harvest 1005 1
EOF
    keep Asia/Taipei '2027-03-24 10:00'
fi

# Both hemispheres' changes of summer time, by a whole hour or half of one, at 2:00 or at midnight (Santiago).
for change in America/New_York:2026-11-01 America/Los_Angeles:2027-03-14 Europe/London:2026-10-25 \
    Europe/London:2027-03-28 Australia/Sydney:2026-10-04 Australia/Sydney:2027-04-04 Pacific/Auckland:2026-09-27 \
    Pacific/Auckland:2027-04-04 America/Santiago:2026-09-06 America/Santiago:2027-04-04 \
    Australia/Adelaide:2026-10-04 Australia/Adelaide:2027-04-04 Australia/Lord_Howe:2026-10-04 \
    Australia/Lord_Howe:2027-04-04; do
    zone=${change%%:*} date=${change#*:}
    if begin "summer-$(plain "$zone")-$date"; then
        summer_time "$zone" "$date"
        keep "$zone" "$(day "$date" 3) 10:00"
    fi
done
# The same on to the later releases.
for chain in Europe/London:2027-03-28:4e66e066 Australia/Sydney:2027-04-04:182f46df \
    Pacific/Auckland:2026-09-27:4e66e066 America/New_York:2026-11-01:182f46df; do
    IFS=: read -r zone date release <<<"$chain"
    if begin "summer-$(plain "$zone")-$date-then-$release"; then
        summer_time "$zone" "$date"
        later "$release" "$zone" "$date"
        keep "$zone" "$(day "$date" 4) 10:00"
    fi
done
# Zones without summer time: half and quarter hours, both sides of the date line.
for zone in Asia/Kolkata Asia/Kathmandu Asia/Taipei Pacific/Kiritimati Pacific/Apia Pacific/Pago_Pago \
    Pacific/Honolulu; do
    if begin "$(plain "$zone")"; then
        summer_time "$zone" 2027-03-14
        keep "$zone" '2027-03-17 10:00'
    fi
done

# A week lived across the date line, then from a Thursday on the other side.
for to in Europe/London America/Los_Angeles; do
    if begin "auckland-then-$(plain $to)"; then
        move Pacific/Auckland $to
        keep $to '2026-12-23 10:00'
    fi
done
# Every whole hour from 1 to 23 east, from Pago Pago (UTC-11), and west, from Kiritimati (UTC+14); and some moves of
# half and quarter hours, and of 13 hours or more.
by_offset=(Pacific/Pago_Pago Pacific/Honolulu America/Anchorage America/Los_Angeles America/Phoenix America/Chicago
    America/New_York America/Halifax America/Sao_Paulo America/Noronha Atlantic/Cape_Verde Europe/London Europe/Paris
    Europe/Athens Europe/Moscow Asia/Dubai Asia/Karachi Asia/Dhaka Asia/Bangkok Asia/Taipei Asia/Tokyo
    Australia/Brisbane Pacific/Noumea Pacific/Fiji Pacific/Tongatapu Pacific/Kiritimati)
moves=()
for hours in $(seq 1 23); do
    moves+=("${by_offset[0]}:${by_offset[hours]}" "${by_offset[25]}:${by_offset[25 - hours]}")
done
moves+=(America/New_York:Asia/Taipei America/Los_Angeles:Asia/Tokyo America/Chicago:Asia/Taipei
    America/New_York:Asia/Kolkata Europe/London:Asia/Kathmandu Asia/Kolkata:Europe/London
    Pacific/Honolulu:Pacific/Apia Pacific/Apia:Pacific/Pago_Pago America/Los_Angeles:Australia/Lord_Howe
    Australia/Adelaide:America/New_York Asia/Taipei:America/New_York Pacific/Marquesas:Asia/Kathmandu)
for pair in "${moves[@]}"; do
    from=${pair%%:*} to=${pair#*:}
    if begin "$(plain "$from")-then-$(plain "$to")"; then
        move "$from" "$to"
        keep "$to" '2026-12-23 10:00'
    fi
done
# A laptop that travels and takes a later release with it: 4e66e066 keeps the zone it is started in; 182f46df
# refuses it, and is started with --time-zone naming the zone the world was lived in, as its refusal asks.
if begin new-york-then-taipei-with-4e66e066; then
    move America/New_York Asia/Taipei 4e66e066
    keep Asia/Taipei '2026-12-23 10:00'
fi
if begin new-york-then-taipei-with-182f46df; then
    move America/New_York Asia/Taipei 182f46df America/New_York
    keep America/New_York '2026-12-23 10:00'
fi

# Handed over in the week of the move: the issue's moves, and some hours east and west.
midweek=(Pacific/Auckland:Europe/London Pacific/Auckland:America/Los_Angeles America/New_York:Asia/Taipei
    America/Los_Angeles:Asia/Tokyo America/Chicago:Asia/Taipei America/New_York:Asia/Kolkata)
for hours in 1 3 6 9 12 13 18 23; do
    midweek+=("${by_offset[0]}:${by_offset[hours]}" "${by_offset[25]}:${by_offset[25 - hours]}")
done
for pair in "${midweek[@]}"; do
    from=${pair%%:*} to=${pair#*:}
    if begin "$(plain "$from")-then-$(plain "$to")-midweek"; then
        move "$from" "$to" $old '' midweek
        keep "$to" '2026-12-26 12:00'
    fi
done

# A week lived across a move of more than 12 hours east on its Thursday, whose results the players opened on the first
# release in the new zone, then opened by 135ef0ca with --time-zone naming the zone it was lived in last, as its
# refusal asks.
for pair in Pacific/Marquesas:Asia/Kathmandu America/New_York:Asia/Taipei; do
    from=${pair%%:*} to=${pair#*:}
    if begin "$(plain "$from")-then-$(plain "$to")-then-135ef0ca"; then
        move "$from" "$to"
        leg 135ef0ca "$to" "$to" <<EOF
at 2026-12-22 20:00
look 1001 1002 1003 1004 1005 1006
harvest 1006 1
EOF
        keep "$to" '2026-12-23 10:00'
    fi
done

# A machine whose clock ran a month ahead and was set right, in Taipei. A present, a purchase, a look at the gift box
# that lapses the gifts whose 30 days have run there, and the ends of four weeks come in the lead; after the set-right,
# a present, a purchase, a divorce asked of a spouse who plays and a proposal to a close neighbour are dated by the
# machine, behind the moment the world was walked to. With `restart`, the clock runs ahead and is set right while the
# server is down, else while it runs. The store dates a receipt by the same clock.
ahead() {
    local release=$1 restart=$2 zone=Asia/Taipei
    ms() { echo $(($(TZ=$zone date -d "$1" +%s) * 1000)); }
    local made lead right bought=''
    # 1f2f04ee refused a receipt that the machine dated behind the world's moment: it buys nothing after the set-right.
    [[ $release == 1f2f04ee ]] ||
        bought="send 1005 billing.verify id=2 data={\"orderId\":\"right-1005\",\"productId\":\"gold_100\",\"purchaseTime\":$(ms '2027-01-07 10:02')} signature=sandbox"
    made="at 2027-01-04 10:00
$(cast)
set 1005 hold item 5 1
set 1006 hold item 5 1
set 1005 friend 1006 100
set 1005 friend 41 900
at 2027-01-06 10:00
harvest 1005 2"
    lead="at 2027-02-06 10:00
harvest 1005 1
harvest 1006 2
open 1005 11
open 1006 11
open 1002 13
send 1005 present.send tuid=1006 kind=3 id=1 num=1
send 1006 present.list
send 1005 billing.verify id=2 data={\"orderId\":\"lead-1005\",\"productId\":\"gold_100\",\"purchaseTime\":$(ms '2027-02-06 10:01')} signature=sandbox
at 2027-02-07 09:00
look 1001 1002 1003 1004 1005 1006"
    right="at 2027-01-07 10:00
look 1001 1002 1003 1004 1005 1006
harvest 1006 1
send 1006 present.send tuid=1005 kind=3 id=1 num=1
$bought
send 1003 couple.apply_divorce
at 2027-01-07 11:50
send 1005 friend.propose tuid=41"
    if [[ $restart ]]; then
        leg "$release" $zone <<<"$made"
        leg "$release" $zone <<<"$lead"
        leg "$release" $zone <<<"$right"
    else
        leg "$release" $zone < <(printf "%s\n" "$made" "$lead" "$right")
    fi
}
if begin taipei-ahead-a-month-with-135ef0ca; then
    ahead 135ef0ca ''
    keep Asia/Taipei '2027-01-07 12:00'
fi
if begin taipei-ahead-a-month-with-135ef0ca-restarted; then
    ahead 135ef0ca restart
    keep Asia/Taipei '2027-01-07 12:00'
fi
if begin taipei-ahead-a-month-with-182f46df-restarted; then
    ahead 182f46df restart
    keep Asia/Taipei '2027-01-07 12:00'
fi
# The same with 1f2f04ee, which dated each of them by the world's moment instead, on from the walked one.
if begin taipei-ahead-a-month-with-1f2f04ee; then
    ahead 1f2f04ee ''
    keep Asia/Taipei '2027-01-07 12:00'
fi
if begin taipei-ahead-a-month-with-1f2f04ee-restarted; then
    ahead 1f2f04ee restart
    keep Asia/Taipei '2027-01-07 12:00'
fi

# A machine whose clock was set back `days` for a spell while a release ran the world, in Taipei, and set right before
# today's server opens it: presents sent before and in the spell wait in the box for their 30 days, and the couples'
# four weeks run on. 8771f929's and 1f2f04ee's line at half pace meets the machine only `days` on; what they told is
# the moment they walked to and the rows they dated.
behind() {
    local release=$1 days=$2
    leg "$release" Asia/Taipei <<EOF
at 2027-01-04 10:00
$(cast)
set 1005 hold item 5 1
set 1005 friend 1006 100
at $(date -ud "2027-01-05 $days days ago" +%F) 10:00
harvest 1005 1
send 1005 present.send tuid=1006 kind=3 id=1 num=1
at $(date -ud "2027-01-06 $days days ago" +%F) 10:00
harvest 1006 1
look 1001 1002 1003 1004 1005 1006
EOF
}
for release in 1f2f04ee 0de2878f 8771f929 b41a07f2 e99c6090 2598b653; do
    for days in 10 60 365; do
        if begin "taipei-behind-$days-days-with-$release"; then
            behind "$release" "$days"
            keep Asia/Taipei '2027-01-07 10:00'
        fi
    done
done

# Made by a release that forgot order ids, opened by today's, which keeps every one from then, and run by a release
# that counts the machine set back with the clock 9 days behind: a purchase there at 2026-12-26 11:00, more than a
# week before today's first start by the clock that dated it, whose verify did not come through, comes to today's.
for release in 0de2878f 8771f929 b41a07f2 e99c6090; do
    if begin "taipei-through-here-then-$release-9-days-behind"; then
        leg 1f2f04ee Asia/Taipei <<EOF
at 2027-01-02 10:00
$(cast)
EOF
        leg here Asia/Taipei <<EOF
at 2027-01-04 10:00
look 1001 1002 1003 1004 1005 1006
EOF
        leg "$release" Asia/Taipei <<EOF
at 2026-12-26 10:00
harvest 1005 1
at 2026-12-26 12:00
harvest 1006 1
EOF
        keep Asia/Taipei '2027-01-08 10:00'
    fi
done

# A player takes the account to a new phone with 8771f929, whose devices' rows kept the account that left them.
if begin taipei-then-8771f929-moved-off; then
    leg $old Asia/Taipei <<EOF
at 2027-01-04 10:00
$(cast)
EOF
    leg 8771f929 Asia/Taipei <<EOF
at 2027-01-06 10:00
look 1001 1002 1003 1004 1005 1006
move 1001
EOF
    keep Asia/Taipei '2027-01-06 10:10'
fi

# Back and forth: this release made the world, each older release ran it for a while (a player back on that build),
# and this one starts it again. Either the account moves off its phone under the older release, or it moved here and
# the phone comes back there with the receipt it kept, which names no account.
for release in "${order[@]}"; do
    if begin "taipei-then-$release-moved-off-between"; then
        leg "$this" Asia/Taipei <<EOF
at 2027-01-04 10:00
$(cast)
EOF
        leg "$release" Asia/Taipei Asia/Taipei <<EOF
at 2027-01-06 10:00
look 1001 1002 1003 1004 1005 1006
move 1001
EOF
        keep Asia/Taipei '2027-01-06 10:10'
    fi
    if begin "taipei-moved-off-then-$release-back"; then
        leg "$this" Asia/Taipei <<EOF
at 2027-01-04 10:00
$(cast)
at 2027-01-06 10:00
move 1001
EOF
        leg "$release" Asia/Taipei Asia/Taipei <<EOF
at 2027-01-06 10:05
look 1002 1003 1004 1005 1006
back 1001
EOF
        keep Asia/Taipei '2027-01-06 10:10'
    fi
done

# Lived here and there: this release (`here`) made the world, and each release that runs it after, this one again
# among them, plays a spell of three days later: the players open their results, buy gold, send a present, ask a
# player to be friends, take those who asked, write on a board and harvest, and note what each of them sees, which the next release must show them alike.
# The base asks a divorce that falls due in the second spell.
opens() {
    local user
    for user in 1001 1002 1003 1004 1005 1006; do printf 'open %s 11\nopen %s 12\nopen %s 13\n' $user $user $user; done
}
spell() {
    local at=$1 spell=$2 order
    order=o$(cksum <<<"$name" | cut -d' ' -f1)-$spell
    local askers=(1004:1006 1001:1005 1003:1006 1001:1006 1002:1006 1003:1005)
    local pair=${askers[spell % ${#askers[@]}]}
    cat <<EOF
at $at
look 1001 1002 1003 1004 1005 1006
$(opens)
harvest 1005 1
harvest 1006 2
harvest 100$((spell % 4 + 1)) 1
buy 1006 $order-1006
send 1006 present.send tuid=1005 kind=3 id=1 num=1
send ${pair%:*} friend.request tuid=${pair#*:}
accept 1005
board 100$((spell % 4 + 1)) 1005 1006
note
EOF
}
if begin taipei-lived-here; then
    leg here Asia/Taipei <<EOF
at 2026-12-14 10:00
$(cast)
set 1005 hold item 5 1
set 1006 hold item 5 1
set 1005 friend 1006 100
at 2026-12-16 10:00
harvest 1005 2
harvest 1002 1
at 2026-12-23 20:00
$(opens)
buy 1005 o-here-1005
send 1005 present.send tuid=1006 kind=3 id=1 num=1
send 1002 friend.request tuid=1005
send 1003 couple.apply_divorce
board 1001 1005 1006
note
EOF
    keep Asia/Taipei '2026-12-23 20:00'
fi

# A fixture's world opened once by a later release, then handed to today's: started and stopped, or with `played`,
# every player coming back once, in the zone and at the moment today's server opens it. Such a chain is named
# BASE-through-RELEASE[-played], and is made from the base's fixture as committed.
through() {
    local base=$1 release=$2 played=${3:-} line opened zone players moment base_releases base_zones
    begin "$base-through-$release${played:+-played}" || return 0
    line=$(awk -F'\t' -v name="$base" '$1 == name' "$bases")
    [[ $line ]] || { echo "no fixture $base" >&2; exit 1; }
    local from=$out/$base.zip
    [[ -f $from ]] || from=$dest/$base.zip
    IFS=$'\t' read -r _ base_releases base_zones zone opened <<<"$line"
    IFS=, read -r -a releases <<<"$base_releases"
    IFS=, read -r -a zones <<<"$base_zones"
    unzip -q -o "$from" -d "$world"
    sqlite3 "$world/world.sqlite" <"$world/world.sql"
    players=$(cut -d' ' -f1 "$world/players.txt" | tr '\n' ' ')
    moment=$(TZ=$zone date -d "@$opened" '+%F %T')
    local spell="at $moment
${played:+look $players}"
    # A world lived here is played on for a spell, three days on.
    if [[ $played && $base == *-lived-here* ]]; then
        moment=$(TZ=$zone date -d "@$((opened + 3 * 86400))" '+%F %T')
        spell=$(spell "$moment" ${#releases[@]})
    fi
    if ! leg "$release" "$zone" "$zone" <<<"$spell"; then
        echo "$name: $release refused the world" >&2
        echo "$name" >>"$dest/refused"
        return 0
    fi
    keep "$zone" "$moment"
}
# A release's place in the list; this release's, or one of its builds', is before them all.
place() {
    local i
    for i in "${!order[@]}"; do
        if [[ ${order[i]} == "$1" ]]; then echo "$i"; return; fi
    done
    echo -1
}
# The worlds a chain may begin with: the committed ones and, with --every-chain, the chains made so far, read once,
# since runs side by side rewrite the folder's manifest.
bases=$work/bases
cp "$out/manifest.tsv" "$bases"
if [[ $chains ]]; then
    mkdir -p "$chains"
    touch "$chains/manifest.tsv"
    (
        flock 9
        awk -F'\t' '!/^#/' "$chains/manifest.tsv" >>"$bases"
    ) 9<"$chains"
    # Every world that each release could have opened next: none of those that wrote it came after it. A chain made
    # here goes on through the releases after its own.
    while IFS=$'\t' read -r base base_releases _; do
        [[ $base == \#* ]] && continue
        [[ $base == *-through-* && ! -f $chains/$base.zip ]] && continue
        middle=${base//-through-/\~}
        middle=${middle//[^\~]/}
        ((${#middle} < ${GRELO_CHAIN_DEPTH:-1})) || continue
        last=-1
        IFS=, read -r -a releases <<<"$base_releases"
        for release in "${releases[@]}"; do
            if (($(place "$release") > last)); then last=$(place "$release"); fi
        done
        # Any older release may run a world lived here, after this one ran it again.
        [[ $base == *-lived-here* ]] && last=$(place "${releases[-1]}")
        for ((i = last + 1; i < ${#order[@]}; ++i)); do
            through "$base" "${order[i]}"
            through "$base" "${order[i]}" played
        done
        # A world lived here goes back and forth: after an older release, this one plays it again.
        if [[ $base == *-lived-here* ]] && ((last >= 0)); then through "$base" here played; fi
    done < <(sort -u -t$'\t' -k1,1 "$bases")
else
    # The date-moving steps through 1f2f04ee, which records its one-time steps whatever the world holds, and the week
    # that 135ef0ca published again.
    for base in taipei-ahead-a-month-with-135ef0ca taipei-ahead-a-month-with-135ef0ca-restarted \
        taipei-ahead-a-month-with-182f46df-restarted marquesas-then-kathmandu-then-135ef0ca \
        new-york-then-taipei-then-135ef0ca; do
        through $base 1f2f04ee
        through $base 1f2f04ee played
    done
    # Two-zone worlds of 8f66dc85 and 4e66e066 opened by the releases that refuse them without --time-zone.
    for base in pago-pago-then-athens pago-pago-then-tokyo pago-pago-then-dubai new-york-then-taipei-with-4e66e066; do
        for release in 182f46df 135ef0ca; do
            through $base $release
            if [[ $base == pago-pago-* ]]; then through $base $release played; fi
        done
    done
    for release in 182f46df 135ef0ca; do
        through new-york-then-taipei-with-4e66e066 $release played
    done
    for base in kiritimati-then-tongatapu-midweek auckland-then-london-midweek auckland-then-los-angeles-midweek; do
        through $base 182f46df
        through $base 182f46df played
    done
    # What every-chain.sh found: a copy that 1f2f04ee's own rule kept, one that 135ef0ca or 182f46df named by a day
    # not its ranking's though an earlier release wrote it, a world dated by the machine opened by 135ef0ca, and a
    # week that 135ef0ca published again over the results of one whose scores were kept under the other Monday.
    through summer-sydney-2027-04-04 1f2f04ee
    through new-york-couple-then-taipei 1f2f04ee
    through pago-pago-then-athens-midweek 135ef0ca
    through pago-pago-then-fiji-midweek 182f46df
    through taipei-ahead-a-month-with-182f46df-restarted 135ef0ca played
    through pago-pago-then-fiji 135ef0ca played
    # And through two: what 135ef0ca dropped, which 1f2f04ee did not owe again, and the week it published again at a
    # command, which 1f2f04ee named by its ranking's days; after 4e66e066, a week published again at a command and
    # what 4e66e066 published itself, which the step saw, and a copy whose owed start was dropped.
    through pago-pago-then-athens-through-135ef0ca 1f2f04ee
    through pago-pago-then-athens-through-135ef0ca-played 1f2f04ee
    through pago-pago-then-fiji 4e66e066
    through pago-pago-then-fiji 4e66e066 played
    through pago-pago-then-athens 4e66e066 played
    through new-york-couple-then-taipei 4e66e066
    through pago-pago-then-fiji-through-4e66e066 135ef0ca played
    through pago-pago-then-fiji-through-4e66e066-played 135ef0ca
    through pago-pago-then-athens-through-4e66e066-played 182f46df
    through new-york-couple-then-taipei-through-4e66e066 135ef0ca
    # Through three: that copy again, after 1f2f04ee merged the scores kept under both Mondays.
    through pago-pago-then-athens-through-4e66e066-played-through-182f46df 1f2f04ee
    # 0de2878f, which recorded no start: a week that 135ef0ca published again, and the rows dated by the machine, which
    # it moved itself, or only recorded moved after 1f2f04ee.
    through marquesas-then-kathmandu-then-135ef0ca 0de2878f
    through taipei-ahead-a-month-with-135ef0ca 0de2878f
    through taipei-ahead-a-month-with-135ef0ca-through-1f2f04ee 0de2878f
    through taipei-ahead-a-month-with-135ef0ca-through-1f2f04ee 0de2878f played
    # 8771f929, the first to record its starts, took what 0de2878f recorded for run: the rows that 0de2878f left dated
    # by the machine after 1f2f04ee, and the periods that it owed by its own rule. b41a07f2 after it took any world
    # with a recorded start for one of its own; before it, ran them itself.
    through taipei-ahead-a-month-with-135ef0ca-through-1f2f04ee-through-0de2878f 8771f929
    through taipei-ahead-a-month-with-135ef0ca-through-1f2f04ee-through-0de2878f-played 8771f929 played
    through marquesas-then-kathmandu-then-135ef0ca-through-0de2878f 8771f929
    through taipei-ahead-a-month-with-135ef0ca-through-1f2f04ee-through-0de2878f-through-8771f929 b41a07f2 played
    through taipei-ahead-a-month-with-135ef0ca-through-1f2f04ee-through-0de2878f b41a07f2
    # What 135ef0ca's step dropped, which 8771f929 did not owe again before naming the copies' days.
    through pago-pago-then-athens-through-135ef0ca 8771f929
    # 0de2878f's rule after 135ef0ca's step, which kept for nobody the copies that the step had named off their days,
    # and b41a07f2 judging its world again.
    through pago-pago-then-athens-midweek-through-135ef0ca 0de2878f
    through new-york-couple-then-taipei-through-4e66e066-through-135ef0ca 0de2878f
    through pago-pago-then-athens-midweek-through-135ef0ca-through-0de2878f b41a07f2
    # A world lived here, each older release starting it or playing a spell, and this one after; and the spells of
    # two: a release before 1f2f04ee publishing a period with no last day, and this release between two of 8771f929.
    for release in "${order[@]}"; do
        through taipei-lived-here "$release"
        through taipei-lived-here "$release" played
    done
    through taipei-lived-here-through-8f66dc85-played 4e66e066 played
    through taipei-lived-here-through-4e66e066-played 182f46df played
    through taipei-lived-here-through-182f46df-played 135ef0ca played
    through taipei-lived-here-through-8771f929-played here played
    through taipei-lived-here-through-8771f929-played-through-here-played 8771f929 played
fi

$list && exit 0
# The fixtures not made this time keep their lines; runs side by side over one folder take turns.
touch "$dest/manifest.tsv" "$work/manifest"
exec 9<"$dest"
flock 9
awk -F'\t' 'FILENAME == ARGV[1] { made[$1] = 1; next } !/^#/ && !($1 in made)' "$work/manifest" "$dest/manifest.tsv" \
    >>"$work/manifest"
{
    printf '# name\treleases, in order\tTZ of each release'"'"'s run\t--time-zone for today'"'"'s server\topened at (Unix seconds)\n'
    sort "$work/manifest"
} >"$dest/manifest.tsv"
echo "$(ls "$dest"/*.zip | wc -l) fixtures, $(du -cb "$dest"/*.zip | tail -1 | cut -f1) bytes" >&2
