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
# Each run beside the others leaves its status in a file of its own: the shell's own record of a
# background job that ended early can be lost (bash drops it when a later child of the shell gets
# the same process id, the ids having wrapped round on a busy machine, and `wait PID` then says
# "not a child of this shell"), which would fail a run in which nothing failed.
logs=()
beside() {  # beside LOG COMMAND...: COMMAND in the background, its status in LOG.status
    local log=$1
    shift
    rm -f "$log.status"
    {
        local st=0
        "$@" >"$log" 2>&1 || st=$?
        echo "$st" >"$log.status"
    } &
}
for i in "${!long[@]}"; do
    n=${long[i]}
    logs+=("$build/ctest-long-$((i + 1)).log")
    beside "${logs[-1]}" "$insession" "test-long-$((i + 1))" --desktop -- "${ctest[@]}" -I "$n,$n"
done
# Tests that start sessions of their own need none: beside the others too.
logs+=("$build/ctest-session.log")
beside "${logs[-1]}" "${ctest[@]}" -L session
status=0
"${ctest[@]}" -LE 'long|session' | tee "$build/ctest.log" || status=$?
# Every background job, whatever the shell still knows of each.
wait
for log in "${logs[@]}"; do
    echo
    echo "Run beside the others: ${log##*/}"
    cat "$log"
done

# One line for all runs, from CTest's own summaries, naming what failed: the failed tests, and a
# run that failed with none of its tests failed.
total=0
failed=0
what=()
for log in "$build/ctest.log" "${logs[@]}"; do
    read -r f t < <(sed -n -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$log" | tail -n 1) || true
    total=$((total + ${t:-0}))
    failed=$((failed + ${f:-0}))
    # CTest's list of them: "	 3 - Suite.Name (Failed)", the test's labels after it from CTest
    # 3.31 on (Debian 13).
    mapfile -t names < <(sed -n -E 's/^[[:space:]]+[0-9]+ - (.*) \([^)]*\)([[:space:]].*)?$/\1/p' "$log")
    what+=("${names[@]}")
    st=0
    if [ "$log" != "$build/ctest.log" ]; then
        st=$(cat "$log.status" 2>/dev/null || echo "unknown")
        if [ "$st" != 0 ] && [ "$status" -eq 0 ]; then
            status=$st
            [[ $status =~ ^[0-9]+$ ]] || status=1
        fi
    else
        st=$status
    fi
    if [ "$st" != 0 ] && [ "${#names[@]}" -eq 0 ]; then
        what+=("${log##*/} ended with status $st")
    fi
    unset f t
done
if [ "$status" -eq 0 ]; then
    echo "make test: passed ($total tests, $failed failed)"
else
    list=$(printf '%s, ' "${what[@]}")
    echo "make test: FAILED ($total tests, $failed failed): ${list%, }"
fi
exit "$status"
