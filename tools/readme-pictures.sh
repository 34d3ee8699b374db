#!/usr/bin/env bash
# Renews docs/pictures from the journeys. It needs ImageMagick, and a build by ./play or ./check.
set -euo pipefail
cd "$(dirname "$0")/.."

drive="${1:-build/release}/bin/grelo-drive"
shots=$(mktemp -d)
"$drive" --out "$shots" tests/journeys/readme.journey
# Of the first week, only its best moments.
"$drive" --out "$shots/week" tests/journeys/first-week.journey
for shot in terms present-chooser board-replied proposal-ask wedding anniversary-present; do
    mv "$shots/week/$shot.png" "$shots/week-$shot.png"
done
mogrify -path docs/pictures -format jpg -quality 85 "$shots"/*.png
rm -r "$shots"
