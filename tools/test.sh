#!/usr/bin/env bash
# What `make test` runs after the build: every test through CTest, inside a Wine session
# (started here unless one is already up), and the exit code of CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
envfile=$build/wine-test.env

alive() {
    [ -f "$envfile" ] || return 1
    local XVFB_PID=""
    # shellcheck disable=SC1090
    . "$envfile"
    [ -z "$XVFB_PID" ] || kill -0 "$XVFB_PID" 2>/dev/null
}

started=0
if ! alive; then
    rm -f "$envfile"
    "$root/tools/wine-session.sh" start "$build/wine-test" "$envfile" desktop
    started=1
fi
cleanup() { [ "$started" = 1 ] && "$root/tools/wine-session.sh" stop "$envfile"; }
trap cleanup EXIT

# shellcheck disable=SC1090
. "$envfile"
cd "$build"
ctest --output-on-failure --timeout 300 "$@"
