#!/usr/bin/env bash
# What `make bench` runs after building the benchmark: VelmoraBench in a private Wine session
# with a virtual desktop (closing a window there costs no 2 s wait).
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
session "${1:-}" bench --desktop -- "$scripts/wine-run" "$build/bench/VelmoraBench.exe"
