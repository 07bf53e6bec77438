#!/usr/bin/env bash
# What `make generate` runs: the generators of res/tile.bmp and res/Velmora.ico, under Wine
# in a private session, stopped at exit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
envfile=$build/wine-generate.env

cleanup() { "$root/tools/wine-session.sh" stop "$envfile"; }
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

rm -f "$envfile"
env -u DISPLAY "$root/tools/wine-session.sh" start "$build/wine-generate" "$envfile"
# shellcheck disable=SC1090
. "$envfile"
cmake --build "$build" --target generate-resources
git -C "$root" status --short -- res/
