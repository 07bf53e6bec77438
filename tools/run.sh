#!/usr/bin/env bash
# What `make run` runs after the build. With a display: the demo in an ordinary window
# there, until it is closed. Without one: the demo on a private virtual display, a
# screenshot of its first complete paint in build/screenshot.png, and its path printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
wine=/usr/lib/wine/wine64
session=$root/tools/wine-session.sh

envfile=""
app_pid=""
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null || true; fi
    if [ -n "$envfile" ]; then "$session" stop "$envfile"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

if [ -n "${DISPLAY:-}" ]; then
    # No virtual desktop: the window is an ordinary window of the user's display.
    envfile=$build/wine-run.env
    "$session" start "$build/wine-run" "$envfile"
    # shellcheck disable=SC1090
    . "$envfile"
    "$wine" "$build/Velmora.exe"
    exit 0
fi

envfile=$build/wine-shot.env
rm -f "$build/screenshot.png"
"$session" start "$build/wine-shot" "$envfile" desktop
# shellcheck disable=SC1090
. "$envfile"
"$wine" "$build/Velmora.exe" &
app_pid=$!
status=0
"$wine" "$build/Snapshot.exe" shot "Z:$build/screenshot.png" >/dev/null || status=$?
"$wine" "$build/Snapshot.exe" close --timeout 5000 >/dev/null || true
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
if [ "$status" -ne 0 ] || [ ! -s "$build/screenshot.png" ]; then
    echo "run: no screenshot was taken" >&2
    exit 1
fi
echo "$build/screenshot.png"
