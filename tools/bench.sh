#!/usr/bin/env bash
# What `make bench` runs after building the benchmark: VelmoraBench in a private Wine session
# with a virtual desktop (closing a window there costs no 2 s wait).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD:-$root/build}
if [ "${1:-}" = --check ]; then
    exec "$root/tools/in-session.sh" bench --desktop -- true
fi
exec "$root/tools/in-session.sh" bench --desktop -- "$root/tools/wine-run" "$build/bench/VelmoraBench.exe"
