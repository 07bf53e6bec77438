# shellcheck shell=bash
# What the script tests share: one check a line, "ok   LABEL" or "FAIL LABEL: ...", counted in
# $failures; a test ends with [ "$failures" -eq 0 ].
failures=0
check() {  # check LABEL EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then
        echo "ok   $1"
    else
        echo "FAIL $1: expected '$2', got '$3'"
        failures=$((failures + 1))
    fi
}
