#!/usr/bin/env bash
# What `make bench` runs after building the benchmark: VelmoraBench in a private Wine
# session with a virtual desktop (closing a window there costs no 2 s wait), stopped at exit.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
envfile=$build/wine-bench.env

cleanup() { "$root/tools/wine-session.sh" stop "$envfile"; }
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

rm -f "$envfile"
env -u DISPLAY "$root/tools/wine-session.sh" start "$build/wine-bench" "$envfile" desktop
# shellcheck disable=SC1090
. "$envfile"
"$root/tools/wine-run" "$build/bench/VelmoraBench.exe"
