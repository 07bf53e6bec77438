#!/usr/bin/env bash
# What `make screenshots` runs after the build: the demo on a private virtual display, driven
# through its main states by Snapshot, each saved to docs/screenshots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD:-$root/build}
out=$root/docs/screenshots
wine_run=$root/tools/wine-run
names=(main disabled text-color about)

if [ "${1:-}" = --check ]; then
    exec "$root/tools/in-session.sh" shot --desktop -- true
fi
if [ "${1:-}" != --in-session ]; then
    # Always a private display: exact colours, and nothing pops up on the user's screen.
    exec "$root/tools/in-session.sh" shot --desktop -- "$0" --in-session
fi

mkdir -p "$out"
# A state the build cannot show yet leaves no stale picture behind.
for n in "${names[@]}"; do rm -f "$out/$n.png"; done
"$wine_run" "$build/Velmora.exe" &
app_pid=$!
status=0
"$wine_run" "$build/Snapshot.exe" gallery "Z:$out" || status=$?
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
kill "$app_pid" 2>/dev/null || true
for n in "${names[@]}"; do
    if [ -f "$out/$n.png" ]; then echo "$out/$n.png"; fi
done
exit "$status"
