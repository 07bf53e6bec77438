#!/usr/bin/env bash
# What `make screenshots` runs after the build: the demo on a private virtual display, driven
# through its main states by Snapshot, each saved to docs/screenshots; then the pictures of
# docs/technique.md, taken by Technique from the program's own dialog and group box.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
out=$root/docs/screenshots
technique=$root/docs/technique
wine_run=$scripts/wine-run
names=(main disabled text-color about)

# Always a private display: exact colours, and nothing pops up on the user's screen.
session "${1:-}" screenshots --desktop -- "$0" --in-session

mkdir -p "$out" "$technique"
# A state the build cannot show yet leaves no stale picture behind.
for n in "${names[@]}"; do rm -f "$out/$n.png"; done
rm -f "$technique"/*.png
"$wine_run" "$build/Velmora.exe" &
app_pid=$!
status=0
"$wine_run" "$build/Snapshot.exe" gallery "Z:$out" || status=$?
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
kill "$app_pid" 2>/dev/null || true
for n in "${names[@]}"; do
    if [ -f "$out/$n.png" ]; then echo "$out/$n.png"; fi
done
"$wine_run" "$build/Technique.exe" "Z:$technique" >/dev/null || status=$?
for f in "$technique"/*.png; do
    if [ -f "$f" ]; then echo "$f"; fi
done
exit "$status"
