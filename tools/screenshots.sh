#!/usr/bin/env bash
# What `make screenshots` runs after the build: the demo on a private virtual display,
# driven through its main states by Snapshot, each saved to docs/screenshots.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
out=$root/docs/screenshots
wine=/usr/lib/wine/wine64
session=$root/tools/wine-session.sh
names=(main disabled text-color about)

envfile=$build/wine-shot.env
app_pid=""
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null || true; fi
    "$session" stop "$envfile"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

mkdir -p "$out"
# A state the build cannot show yet leaves no stale picture behind.
for n in "${names[@]}"; do rm -f "$out/$n.png"; done

# Always a private display: exact colours, and nothing pops up on the user's screen.
env -u DISPLAY "$session" start "$build/wine-shot" "$envfile" desktop
# shellcheck disable=SC1090
. "$envfile"
"$wine" "$build/Velmora.exe" &
app_pid=$!
status=0
"$wine" "$build/Snapshot.exe" gallery "Z:$out" || status=$?
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done

for n in "${names[@]}"; do
    if [ -f "$out/$n.png" ]; then echo "$out/$n.png"; fi
done
exit "$status"
