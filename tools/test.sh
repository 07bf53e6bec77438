#!/usr/bin/env bash
# What `make test` runs after the build: every test through CTest under Wine, and a status that
# is CTest's. The long runs go to a second private session beside the others (a display and a
# desktop of their own, so neither covers the other's windows). With arguments, CTest gets them
# and runs in one session.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD:-$root/build}
insession=$root/tools/in-session.sh
ctest=(ctest --test-dir "$build" --output-on-failure --timeout 300)

if [ "${1:-}" = --check ]; then
    exec "$insession" test --desktop -- true
fi
if [ "${1:-}" != --in-session ]; then
    exec "$insession" test --desktop -- "$0" --in-session "$@"
fi
shift
if [ $# -gt 0 ]; then
    exec "${ctest[@]}" "$@"
fi

# Both runs read the list of tests; make it once, before they start.
"${ctest[@]}" -N >/dev/null

longlog=$build/ctest-long.log
"$insession" test-long --desktop -- "${ctest[@]}" -L long >"$longlog" 2>&1 &
long_pid=$!
status=0
"${ctest[@]}" -LE long | tee "$build/ctest.log" || status=$?
long_status=0
wait "$long_pid" || long_status=$?
echo
echo "The long runs, from their own session:"
cat "$longlog"

# One line for both runs, from CTest's own summaries.
count() { sed -n -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$1" | tail -n 1; }
read -r failed total < <(count "$build/ctest.log") || true
read -r long_failed long_total < <(count "$longlog") || true
total=$(( ${total:-0} + ${long_total:-0} ))
failed=$(( ${failed:-0} + ${long_failed:-0} ))
if [ "$status" -eq 0 ] && [ "$long_status" -eq 0 ]; then
    echo "make test: passed ($total tests, $failed failed)"
    exit 0
fi
echo "make test: FAILED ($total tests, $failed failed)"
[ "$status" -ne 0 ] && exit "$status"
exit "$long_status"
