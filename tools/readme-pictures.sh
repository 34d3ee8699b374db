#!/usr/bin/env bash
# Renews docs/pictures from a journey. It needs ImageMagick, and a build by ./play or ./check.
set -euo pipefail
cd "$(dirname "$0")/.."

shots=$(mktemp -d)
"${1:-build/release}/bin/grelo-drive" --out "$shots" tests/journeys/readme.journey
mogrify -path docs/pictures -format jpg -quality 85 "$shots"/*.png
rm -r "$shots"
