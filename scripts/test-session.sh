#!/usr/bin/env bash
# One Wine session for a whole test run that make did not start (ctest, ctest --preset, an
# IDE), as make test has: CTest runs `test-session.sh start` before the first test and
# `test-session.sh end` after the last (the fixture wine-session). Without it every test would
# start and end a session of its own, about 1.25 s each instead of 0.05 s.
#   start: starts the build folder's test session in the background (or joins it when it is
#          up) and returns once tests can join it; the session ends with `end`, or at the
#          latest when the CTest that started it has gone (an interrupted run).
#   end:   ends what start began, and waits until the session is down.
# Inside a session (make test) both do nothing: the tests are in one already.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
[ -z "${VELMORA_SESSION:-}" ] || exit 0
# The holder: the process that keeps the session up, run in it; the starter: the session's
# script, which has ended once the session is down (or, when start joined one, left it). Their
# files carry the CTest's process id (both steps are its children), so that two runs at once
# each end only their own.
ctest_pid=$PPID
holder=$build/wine-test-ctest-$ctest_pid.holder
starter=$build/wine-test-ctest-$ctest_pid.starter
log=$build/wine-test-ctest-$ctest_pid.log

case ${1:-} in
    start)
        mkdir -p "$build"
        # Detached, and with none of CTest's descriptors, which it waits on to close. A holder
        # whose CTest has gone without the end step removes its files itself.
        # shellcheck disable=SC2016  # expanded by the holder's own shell
        setsid "$scripts/in-session.sh" test --desktop -- \
            bash -c 'echo $$ >"$1"; while kill -0 "$2" 2>/dev/null; do sleep 1; done; rm -f "$1" "$3"' \
            holder "$holder" "$ctest_pid" "$starter" </dev/null >"$log" 2>&1 &
        echo $! >"$starter"
        # Up when the holder runs inside it; a session that cannot start says why in the log.
        until [ -s "$holder" ]; do
            if ! kill -0 "$(cat "$starter")" 2>/dev/null; then
                cat "$log" >&2
                die "the test session did not start; see $log"
            fi
            sleep 0.1
        done
        ;;
    end)
        [ -s "$holder" ] && [ -s "$starter" ] || exit 0
        kill "$(cat "$holder")" 2>/dev/null || true
        pid=$(cat "$starter")
        while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
        rm -f "$holder" "$starter" "$log"
        ;;
    *)
        die "usage: test-session.sh start|end"
        ;;
esac
