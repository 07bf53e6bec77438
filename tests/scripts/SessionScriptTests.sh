#!/usr/bin/env bash
# The Wine session scripts, run for real: their exit codes, and the check that stops a session
# whose fonts or display would make the pictures wrong.
#   SessionScriptTests.sh exit-codes|environment-check ENVCHECK_EXE FIXTURE_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
group=$1
envcheck=$2
fixture=$3
insession=$root/tools/in-session.sh

# The scripts must not join the session this test itself runs in; under make test the
# fixture's prefixes are copies of the build's own template.
unset WINEPREFIX DISPLAY OWNER_PID
if [ -n "${VELMORA_BUILD:-}" ]; then export VELMORA_WINE_TEMPLATE=$VELMORA_BUILD/wine-template; fi
export VELMORA_BUILD=$fixture
mkdir -p "$fixture"
cp "$envcheck" "$fixture/EnvCheck.exe"

failures=0
check() {  # check LABEL EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then
        echo "ok   $1"
    else
        echo "FAIL $1: expected '$2', got '$3'"
        failures=$((failures + 1))
    fi
}
run() {  # runs a command: its status in $st, what it printed in $out
    out=$("$@" 2>&1)
    st=$?
}
contains() { case $1 in *"$2"*) echo yes ;; *) echo "no: $1" ;; esac; }

"$insession" base --desktop -- true || { echo "FAIL the fixture session does not start"; exit 1; }

exit_codes() {
    run "$insession" base --desktop -- sh -c 'exit 3'
    check "a command's status comes back" 3 "$st"
    run "$insession" base --desktop -- false
    check "a failing command fails the session" 1 "$st"
    check "the session is gone after it ends" no "$([ -e "$fixture/wine-base.env" ] && echo yes || echo no)"

    # Joining a session that is up: the inner status comes back and the session stays up.
    local joined
    # shellcheck disable=SC2016  # expanded by the inner shell
    joined=$("$insession" base --desktop -- bash -c '
        "$0" base --desktop -- sh -c "exit 4"; inner=$?
        [ -e "$1/wine-base.env" ] && echo "$inner up" || echo "$inner gone"' "$insession" "$fixture")
    check "a joined session returns the command's status and stays up" "4 up" "$joined"

    # tools/test.sh on a tiny CTest tree: one ordinary test and one long one.
    printf 'add_test(one true)\nadd_test(two true)\nset_tests_properties(two PROPERTIES LABELS long)\n' \
        >"$fixture/CTestTestfile.cmake"
    run "$root/tools/test.sh"
    check "make test's script passes a green run" 0 "$st"
    check "and says so" yes "$(contains "$out" "make test: passed (2 tests, 0 failed)")"
    run "$insession" test --desktop -- "$root/tools/test.sh"
    check "a green run inside a session that is already up" 0 "$st"
    printf 'add_test(one true)\nadd_test(two true)\nset_tests_properties(two PROPERTIES LABELS long)\nadd_test(three false)\n' \
        >"$fixture/CTestTestfile.cmake"
    run "$root/tools/test.sh"
    check "a failing test fails make test's script" 8 "$st"
    check "and says so" yes "$(contains "$out" "make test: FAILED (3 tests, 1 failed)")"
    printf 'add_test(one true)\nadd_test(two false)\nset_tests_properties(two PROPERTIES LABELS long)\n' \
        >"$fixture/CTestTestfile.cmake"
    run "$root/tools/test.sh"
    check "a failing long test fails it too" 8 "$st"
}

environment_check() {
    local fonts=$fixture/fonts-broken
    rm -rf "$fonts"
    local links=$fixture/wine-base/drive_c/windows/Fonts
    mkdir -p "$fonts"

    VELMORA_WINE_FONTS=$fonts run "$insession" base --desktop -- true
    check "no Wine fonts at all" 1 "$st"
    check "names the cause and the remedy" yes "$(contains "$out" "Wine's fonts are missing: install fonts-wine")"

    # A font folder whose sserife.fon is no font.
    : >"$fonts/sserife.fon"
    cp /usr/share/wine/fonts/ms_sans_serif.ttf "$fonts/"
    rm -f "$links"/*
    VELMORA_WINE_FONTS=$fonts run "$insession" base --desktop -- echo COMMAND-RAN
    check "a font folder whose raster face is no font" 1 "$st"
    check "names the cause and the remedy" yes "$(contains "$out" "Wine's fonts are broken: $fonts/sserife.fon is no font; reinstall fonts-wine")"
    check "the command did not run" no "$(contains "$out" COMMAND-RAN | cut -c1-2)"

    # The same prefix with its links gone is repaired from the real fonts.
    rm -f "$links"/*
    run "$insession" base --desktop -- echo COMMAND-RAN
    check "a prefix without its font links is repaired and passes" 0 "$st"
    check "and runs the command" yes "$(contains "$out" COMMAND-RAN)"

    VELMORA_XVFB_DEPTH=16 run "$insession" base --desktop -- true
    check "a 16-bit display" 1 "$st"
    check "names the cause" yes "$(contains "$out" "the display has 16 bits per pixel")"

    # A prefix of an older set-up is made anew, not reused.
    "$insession" old --desktop -- true
    echo "setup 0 desktop 1" >"$fixture/wine-old/.velmora-setup"
    touch "$fixture/wine-old/left-from-before"
    run "$insession" old --desktop -- true
    check "a prefix of an older set-up" 0 "$st"
    check "is made anew" no "$([ -e "$fixture/wine-old/left-from-before" ] && echo yes || echo no)"
}

case $group in
    exit-codes) exit_codes ;;
    environment-check) environment_check ;;
    *) echo "unknown group $group"; exit 2 ;;
esac
[ "$failures" -eq 0 ]
