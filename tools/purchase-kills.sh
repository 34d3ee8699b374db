#!/usr/bin/env bash
# Kills the game at random moments of a store purchase, then starts it again on the same data folder and world. The
# purchase must then be verified once if the store charged it, never if it did not, and the gold must match the
# receipts that the server holds. See docs/robustness.md.
#   tools/purchase-kills.sh DRIVER ROUNDS
set -euo pipefail
driver=$1
rounds=$2
steps=$(cd "$(dirname "$0")/../tests/journeys/common" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
files=$data/files
world=$files/server/world.sqlite
user=1001
failures=0
declare -A seen=()

cat >"$work/setup.journey" <<END
player farmer
include $steps/farm.steps
END

# The cheapest pack: 30 gold, billing item 1.
cat >"$work/open.journey" <<END
include $steps/farm.steps
tap FarmUpGUI/shop
wait scene Shop
tap ShopMain/goldBtn
wait idle
tap ShopGold/listBase0
wait idle
END
# From here each frame takes a while of real time, so that a kill may land between any two steps of the purchase.
cat "$work/open.journey" - >"$work/buy.journey" <<END
pace 40
tap ShopGoldBuyConfirm/yesBtn
wait text ShopGoldBuyConfirm#275
END

drive() { "$driver" --data-dir "$data" --out "$work/out" "$@" >"$work/log" 2>&1; }
milliseconds() { date +%s%3N; }
query() { sqlite3 -readonly "$world" "$1"; }
gold() { query "SELECT COALESCE(SUM(num), 0) FROM holdings WHERE user = $user AND kind = 5"; }
receipts() { query "SELECT COUNT(*) FROM receipts WHERE user = $user"; }
# The order id of the receipt that the store left, if any.
left_order() { sed -n 's/.*"orderId":"\([^"]*\)".*/\1/p' "$files/_InAppPurchase" 2>/dev/null || true; }

timed() {
    local began
    began=$(milliseconds)
    drive "$1" || { tail -n 20 "$work/log"; exit 1; }
    echo $(($(milliseconds) - began))
}

fail() {
    echo "FAILED after a kill at $moment ms ($state): $*"
    tail -n 20 "$work/log"
    failures=$((failures + 1))
}

drive "$work/setup.journey" || { tail -n 20 "$work/log"; exit 1; }
# The kills fall from when the purchase may begin to a little after the run would have ended.
opened=$(timed "$work/open.journey")
whole=$(timed "$work/buy.journey")
((whole > opened)) || whole=$((opened + 1))
from=$opened
to=$((whole + (whole - opened) / 10))
echo "the purchase takes from $opened to $whole ms of a run"

for round in $(seq "$rounds"); do
    gold_before=$(gold) receipts_before=$(receipts)
    rm -f "$files/_billingItemId" "$files/_InAppPurchase" "$files/_sandboxStoreAnswers"
    # In every third round the store charges but never reports it, as a store may before the game is killed.
    ((round % 3 == 0)) && echo "consume silence" >"$files/_sandboxStoreAnswers"
    moment=$((from + (RANDOM * 32768 + RANDOM) % (to - from)))
    timeout --foreground --signal KILL "${moment}e-3" "$driver" --data-dir "$data" --out "$work/out" \
        "$work/buy.journey" >/dev/null 2>&1 || true

    rm -f "$files/_sandboxStoreAnswers"
    order=$(left_order)
    if [[ -n $order && $(query "SELECT COUNT(*) FROM receipts WHERE id = '$order'") == 1 ]]; then
        state="verified, not yet forgotten"
    elif [[ -n $order ]]; then
        state="charged, not verified"
    elif (($(receipts) > receipts_before)); then
        state="finished"
    elif [[ -e $files/_billingItemId ]]; then
        state="begun, not charged"
    else
        state="not begun"
    fi
    seen[$state]=$((${seen[$state]:-0} + 1))

    # Only a receipt that the server has never seen is verified; one that it has is refused without a word.
    checks="include $steps/farm.steps"
    [[ -n $order ]] && checks+=$'\n'"expect sent billing.verify id=1 data~$order signature=sandbox"
    checks+=$'\nexpect not sent billing.verify\nexpect no file _InAppPurchase'
    if ! drive <<<"$checks"; then
        fail "the next start"
        continue
    fi
    bought=$(($(receipts) - receipts_before))
    expected=$([[ $state == "not begun" || $state == "begun, not charged" ]] && echo 0 || echo 1)
    if ((bought != expected)); then
        fail "$bought receipts arrived, where $expected should have"
    elif (($(gold) != gold_before + 30 * bought)); then
        fail "the gold went from $gold_before to $(gold) for $bought receipts"
    else
        echo "round $round: fine after a kill at $moment ms ($state)"
    fi
done

for state in "${!seen[@]}"; do echo "${seen[$state]} × $state"; done
echo "$rounds rounds, $failures failed"
((failures == 0))
