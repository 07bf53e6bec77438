# shellcheck shell=bash
# What the script tests share: one check a line, "ok   LABEL" or "FAIL LABEL: ...", counted in
# $failures; a test ends with [ "$failures" -eq 0 ]. And for those that configure and build a
# project of their own: a command logged in their $work folder, and a value of a build's cache.
failures=0
check() {  # check LABEL EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then
        echo "ok   $1"
    else
        echo "FAIL $1: expected '$2', got '$3'"
        failures=$((failures + 1))
    fi
}
# Runs a command with its output in a log of the work folder: its status, and the log's tail
# when it failed.
logged() {  # logged NAME COMMAND...
    # shellcheck disable=SC2154  # the work folder is the sourcing test's
    local log=$work/$1.log
    shift
    "$@" >"$log" 2>&1
    local st=$?
    if [ "$st" -ne 0 ]; then tail -n 30 "$log" >&2; fi
    echo "$st"
}
cached() { sed -n -E "s/^$2:[A-Z]+=(.*)/\1/p" "$1/CMakeCache.txt"; }  # cached BUILD VARIABLE
