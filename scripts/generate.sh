#!/usr/bin/env bash
# What `make generate` runs: the generators of res/tile.bmp and res/Velmora.ico under Wine,
# then what changed in res/.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
"$scripts/in-session.sh" generate -- cmake --build "$build" --target generate-resources
git -C "$root" status --short -- res/
