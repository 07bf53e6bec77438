#!/usr/bin/env bash
# What `make run` runs after the build. With a display: the demo in an ordinary window there,
# until it is closed. Without one: the demo on a private virtual display, a screenshot of its
# first complete paint in build/screenshot.png, and its path printed.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
wine_run=$scripts/wine-run

if [ "${1:-}" = --shot ]; then
    # Inside the session: start the demo, wait for its first complete paint, take it, close it.
    shot=$build/screenshot.png
    rm -f "$shot"
    "$wine_run" "$build/Velmora.exe" &
    app_pid=$!
    status=0
    "$wine_run" "$build/Snapshot.exe" shot "Z:$shot" >/dev/null || status=$?
    "$wine_run" "$build/Snapshot.exe" close --timeout 5000 >/dev/null || true
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
    kill "$app_pid" 2>/dev/null || true
    if [ "$status" -ne 0 ] || [ ! -s "$shot" ]; then
        die "no screenshot was taken"
    fi
    echo "$shot"
    exit 0
fi

if [ -n "${DISPLAY:-}" ]; then
    # No virtual desktop: the window is an ordinary window of the user's display.
    session "${1:-}" run --user-display -- "$wine_run" "$build/Velmora.exe"
fi
# Runs that join one session take their screenshots one after the other: one demo window on the
# desktop at a time, and one writer of the picture.
session "${1:-}" shot --desktop -- flock -o "$build/screenshot.lock" "$0" --shot
