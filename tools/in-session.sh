#!/usr/bin/env bash
# Runs a command in a private Wine session named NAME under build/ (its own prefix and, with
# no DISPLAY, its own Xvfb), stopped at exit:  in-session.sh NAME [desktop] -- COMMAND...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=$1
shift
desktop=""
if [ "${1:-}" = desktop ]; then desktop=desktop; shift; fi
[ "${1:-}" = -- ] && shift
envfile=$root/build/wine-$name.env

cleanup() { "$root/tools/wine-session.sh" stop "$envfile"; }
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

rm -f "$envfile"
env -u DISPLAY "$root/tools/wine-session.sh" start "$root/build/wine-$name" "$envfile" $desktop
# shellcheck disable=SC1090
. "$envfile"
"$@"
