#!/usr/bin/env bash
# What `make test` runs after the build: every test through CTest under Wine, and a status that
# is CTest's. Each long run goes to a private session of its own beside the others (a display
# and a desktop of its own, so no run covers another's windows), and so do the tests that start
# sessions of their own. With arguments, CTest gets them and runs in one session.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
insession=$scripts/in-session.sh
# Without the fixture that gives a run outside a session one session (scripts/test-session.sh).
ctest=(ctest --test-dir "$build" --output-on-failure --timeout 300 -E '^WineSession\.' -FA '^wine-session$')

session "${1:-}" test --desktop -- "$0" --in-session "$@"
shift
if [ $# -gt 0 ]; then
    exec "${ctest[@]}" "$@"
fi

# Every run reads the list of tests; make it once, before they start.
"${ctest[@]}" -N >/dev/null

# Each long run in a session of its own, beside the rest: they take the longest, and a desktop
# of their own keeps their windows and the others' apart.
mapfile -t long < <("${ctest[@]}" -N -L long | sed -n -E 's/^ *Test +#([0-9]+):.*/\1/p')
pids=()
logs=()
for i in "${!long[@]}"; do
    n=${long[i]}
    logs+=("$build/ctest-long-$((i + 1)).log")
    "$insession" "test-long-$((i + 1))" --desktop -- "${ctest[@]}" -I "$n,$n" >"${logs[i]}" 2>&1 &
    pids+=($!)
done
# Tests that start sessions of their own need none: beside the others too.
logs+=("$build/ctest-session.log")
"${ctest[@]}" -L session >"${logs[-1]}" 2>&1 &
pids+=($!)
status=0
"${ctest[@]}" -LE 'long|session' | tee "$build/ctest.log" || status=$?
for i in "${!pids[@]}"; do
    wait "${pids[i]}" || status=$?
    echo
    echo "Run beside the others: ${logs[i]##*/}"
    cat "${logs[i]}"
done

# One line for all runs, from CTest's own summaries.
total=0
failed=0
for log in "$build/ctest.log" "${logs[@]}"; do
    read -r f t < <(sed -n -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$log" | tail -n 1) || true
    total=$((total + ${t:-0}))
    failed=$((failed + ${f:-0}))
    unset f t
done
if [ "$status" -eq 0 ]; then
    echo "make test: passed ($total tests, $failed failed)"
else
    echo "make test: FAILED ($total tests, $failed failed)"
fi
exit "$status"
