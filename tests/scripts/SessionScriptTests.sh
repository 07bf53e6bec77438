#!/usr/bin/env bash
# The Wine session scripts, run for real: their exit codes, runs that share a session, the
# folders they refuse to delete, and the check that stops a session whose fonts or display
# would make the pictures wrong.
#   SessionScriptTests.sh exit-codes|sharing|environment-check ENVCHECK_EXE FIXTURE_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
group=$1
envcheck=$2
fixture=$3
insession=$root/scripts/in-session.sh

# The scripts must not join the session this test itself runs in; under make test the
# fixture's prefixes are copies of the build's own template.
unset WINEPREFIX DISPLAY OWNER_PID VELMORA_SESSION
if [ -n "${VELMORA_BUILD:-}" ]; then export VELMORA_WINE_TEMPLATE=$VELMORA_BUILD/wine-template; fi
export VELMORA_BUILD=$fixture
mkdir -p "$fixture"
cp "$envcheck" "$fixture/EnvCheck.exe"

# shellcheck source=tests/scripts/checks.sh
. "$here/checks.sh"
run() {  # runs a command: its status in $st, what it printed in $out
    out=$("$@" 2>&1)
    st=$?
}
contains() { case $1 in *"$2"*) echo yes ;; *) echo "no: $1" ;; esac; }
exists() { [ -e "$1" ] && echo yes || echo no; }
lines() { if [ -z "$1" ]; then echo 0; else wc -l <<<"$1"; fi; }

# Displays of the test's own, as a user's DISPLAY would be: start_xvfb DEPTH [XVFB ARGS...]
# leaves the display in $xdisplay.
xvfbs=()
trap 'if [ ${#xvfbs[@]} -gt 0 ]; then kill "${xvfbs[@]}" 2>/dev/null; fi' EXIT
start_xvfb() {
    local f=$fixture/xvfb-display
    : >"$f"
    Xvfb -displayfd 3 -screen 0 "640x480x$1" -nolisten tcp "${@:2}" 3>"$f" >/dev/null 2>&1 &
    xvfbs+=($!)
    for _ in $(seq 200); do
        xdisplay=:$(tr -dc 0-9 <"$f")
        [ "$xdisplay" != : ] && return 0
        sleep 0.05
    done
    echo "FAIL the test's own Xvfb did not start"
    exit 1
}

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

    # Every process of a session is laid out without address-space randomisation, where Wine's
    # start cannot lose the address of its shared user data to its own heap.
    # shellcheck disable=SC2016  # expanded by the inner shell
    run "$insession" base --desktop -- bash -c 'echo "personality $(cat /proc/self/personality)"'
    check "a session's command runs without address-space randomisation" yes \
        "$([ $((0x${out##*personality } & 0x40000)) != 0 ] && echo yes || echo "no: $out")"

    # wine-run and the tests' starts: a test program that never began its tests (Wine's start
    # failed) is started once more, and named when it fails again; one that stopped halfway
    # fails, whatever its status; one that ran them all keeps its status. A stand-in for Wine
    # plays the program: it rewrites the file GoogleTest rewrites when its tests begin and
    # deletes it at their end; told so, it fails to start, once or every time, or stops halfway.
    local fake=$fixture/fake-test-program
    mkdir -p "$fake"
    cat >"$fake/wine64" <<'EOF'
#!/bin/sh
n=$(cat "$0.starts" 2>/dev/null || echo 0)
echo $((n + 1)) >"$0.starts"
case $1 in
    unstarted) exit 1 ;;
    unstarted-once) [ "$n" != 0 ] || exit 1 ;;
esac
f=$(printf '%s' "${TEST_PREMATURE_EXIT_FILE#Z:}" | tr '\\' /)
printf 0 >"$f"
[ "$1" != halfway ] || exit 0
rm -f "$f"
exit "$2"
EOF
    chmod +x "$fake/wine64"
    local case
    for case in \
        "halfway 0 --gtest_filter=a|1|1|halfway ended (status 0) before its tests had all run" \
        "whole 0 --gtest_filter=a|0|1|" \
        "whole 3 --gtest_filter=a|3|1|" \
        "unstarted-once 0 --gtest_filter=a|0|2|unstarted-once did not begin its tests (status 1): started once more" \
        "unstarted 0 --gtest_filter=a|1|2|unstarted did not begin its tests again (status 1)" \
        "unstarted 0|1|1|"; do
        IFS='|' read -r args want starts says <<<"$case"
        rm -f "$fake/wine64.starts"
        # shellcheck disable=SC2086  # the stand-in's arguments
        VELMORA_SESSION=fake VELMORA_WINE=$fake/wine64 run "$root/scripts/wine-run" $args
        check "wine-run $args: its status" "$want" "$st"
        check "wine-run $args: its starts" "$starts" "$(cat "$fake/wine64.starts")"
        if [ -n "$says" ]; then
            check "wine-run $args: says so" yes "$(contains "$out" "$says")"
        else
            check "wine-run $args: says nothing" "" "$out"
        fi
    done

    # scripts/test.sh on a tiny CTest tree: one ordinary test and one long one.
    printf 'add_test(one true)\nadd_test(two true)\nset_tests_properties(two PROPERTIES LABELS long)\n' \
        >"$fixture/CTestTestfile.cmake"
    run "$root/scripts/test.sh"
    check "make test's script passes a green run" 0 "$st"
    check "and says so" yes "$(contains "$out" "make test: passed (2 tests, 0 failed)")"
    run "$insession" test --desktop -- "$root/scripts/test.sh"
    check "a green run inside a session that is already up" 0 "$st"
    printf 'add_test(one true)\nadd_test(two true)\nset_tests_properties(two PROPERTIES LABELS long)\nadd_test(three false)\n' \
        >"$fixture/CTestTestfile.cmake"
    run "$root/scripts/test.sh"
    check "a failing test fails make test's script" 8 "$st"
    check "and says so, naming the test" yes "$(contains "$out" "make test: FAILED (3 tests, 1 failed): three")"
    printf 'add_test(one true)\nadd_test(two false)\nset_tests_properties(two PROPERTIES LABELS long)\n' \
        >"$fixture/CTestTestfile.cmake"
    run "$root/scripts/test.sh"
    check "a failing long test fails it too" 8 "$st"
    check "and is named" yes "$(contains "$out" "make test: FAILED (2 tests, 1 failed): two")"
}

sharing() {
    # Two runs of one session name started together, the first making the prefix anew: each
    # ends with its own command's status, from Wine in a session that stays whole.
    rm -rf "$fixture/wine-pair"
    # shellcheck disable=SC2016  # expanded by the inner shell
    "$insession" pair --desktop -- bash -c 'sleep 2; "$VELMORA_WINE" "$0" >/dev/null && exit 5' \
        "$fixture/EnvCheck.exe" >"$fixture/pair-1.log" 2>&1 &
    local first=$!
    sleep 0.3
    # shellcheck disable=SC2016
    "$insession" pair --desktop -- bash -c '"$VELMORA_WINE" "$0" >/dev/null && exit 6' \
        "$fixture/EnvCheck.exe" >"$fixture/pair-2.log" 2>&1
    local second=$?
    wait "$first"
    check "two runs of one session at once: the first's status" 5 "$?"
    check "and the second's" 6 "$second"

    # A run that joins outlives the owner's command: its Wine and display are still there
    # after the owner's command has ended, and the owner ends only after it.
    rm -f "$fixture/owner-up" "$fixture/owner-done"
    # shellcheck disable=SC2016
    "$insession" pair --desktop -- bash -c 'touch "$0"; sleep 1' "$fixture/owner-up" &
    local owner=$!
    for _ in $(seq 600); do [ -e "$fixture/owner-up" ] && break; sleep 0.1; done
    # shellcheck disable=SC2016
    run "$insession" pair --desktop -- bash -c 'sleep 3; kill -0 "$1" 2>/dev/null && echo "owner waits"
        "$VELMORA_WINE" "$0" && echo "session whole"' "$fixture/EnvCheck.exe" "$owner"
    check "a joined run outlives the owner's command" 0 "$st"
    check "the owner's clean-up waits for it" yes "$(contains "$out" "owner waits")"
    check "and leaves its session whole until it ends" yes "$(contains "$out" "session whole")"
    wait "$owner"
    check "the owner ends with its command's status" 0 "$?"

    # A folder the project did not make is never deleted: neither as the template nor as a
    # session's prefix.
    mkdir -p "$fixture/not-ours"
    echo keep >"$fixture/not-ours/file"
    rm -rf "$fixture/wine-foreign"
    VELMORA_WINE_TEMPLATE=$fixture/not-ours run "$insession" foreign --desktop -- echo COMMAND-RAN
    check "a template folder without the project's stamp is refused" 1 "$st"
    check "in one line" 1 "$(lines "$out")"
    check "that says so" yes "$(contains "$out" "$fixture/not-ours is not a folder this project made")"
    check "and it is left as it was" yes "$(exists "$fixture/not-ours/file")"
    mkdir -p "$fixture/wine-foreign"
    echo keep >"$fixture/wine-foreign/file"
    run "$insession" foreign --desktop -- echo COMMAND-RAN
    check "a prefix folder without the project's stamp is refused" 1 "$st"
    check "and it is left as it was" yes "$(exists "$fixture/wine-foreign/file")"
    rm -rf "$fixture/wine-foreign"

    # scripts/wine-run outside a session (plain ctest) enters the build folder's test session,
    # whatever HOME says and whatever a dead session's file says.
    local home=$fixture/home
    rm -rf "$home" "$fixture/stale-prefix"
    mkdir -p "$home"
    HOME=$home run "$root/scripts/wine-run" "$fixture/EnvCheck.exe"
    check "wine-run outside a session runs in a session of the project" 0 "$st"
    check "and makes no prefix in HOME" no "$(exists "$home/.wine")"
    true &
    local dead=$!
    wait "$dead"
    printf 'export WINEPREFIX=%q\nOWNER_PID=%q\n' "$fixture/stale-prefix" "$dead" >"$fixture/wine-test.env"
    HOME=$home run "$root/scripts/wine-run" "$fixture/EnvCheck.exe"
    check "wine-run beside a dead session's file" 0 "$st"
    check "does not use that session's prefix" no "$(exists "$fixture/stale-prefix")"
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

    # A link that points at another font is put back to Wine's own.
    ln -sfn /usr/share/wine/fonts/tahoma.ttf "$links/sserife.fon"
    run "$insession" base --desktop -- echo COMMAND-RAN
    check "a font link to the wrong font: the session passes" 0 "$st"
    check "with the link repaired" /usr/share/wine/fonts/sserife.fon "$(readlink "$links/sserife.fon")"

    VELMORA_XVFB_DEPTH=16 run "$insession" base --desktop -- true
    check "a 16-bit display" 1 "$st"
    check "names the cause" yes "$(contains "$out" "the display has 16 bits per pixel")"

    # make run's check on displays of the user's. One that Wine cannot use (an X server that
    # wants a cookie, XAUTHORITY pointing nowhere): one line and a failure.
    printf '\001\000\000\001x\000\0010\000\022MIT-MAGIC-COOKIE-1\000\0200123456789abcdef' >"$fixture/xauth"
    start_xvfb 24 -auth "$fixture/xauth"
    DISPLAY=$xdisplay XAUTHORITY=$fixture/no-such-file run "$root/scripts/run.sh" --check
    check "a display Wine cannot use fails make run's check" 1 "$st"
    check "in one line" 1 "$(lines "$out")"
    check "that names it" yes "$(contains "$out" "Wine cannot open windows on the display $xdisplay")"
    # A 16-bit one: the demo runs there, with at most one line about it.
    start_xvfb 16
    DISPLAY=$xdisplay run "$root/scripts/run.sh" --check
    check "a 16-bit display of the user's passes make run's check" 0 "$st"
    check "with one line" 1 "$(lines "$out")"
    check "about its depth" yes "$(contains "$out" "the display has 16 bits per pixel: the program runs there")"

    # A prefix of an older set-up is made anew, not reused.
    "$insession" old --desktop -- true
    echo "setup 0 desktop 1" >"$fixture/wine-old/.velmora-setup"
    touch "$fixture/wine-old/left-from-before"
    run "$insession" old --desktop -- true
    check "a prefix of an older set-up" 0 "$st"
    check "is made anew" no "$([ -e "$fixture/wine-old/left-from-before" ] && echo yes || echo no)"

    # A start that fails says which step failed and how it ended, and the log keeps what Wine
    # said. A stand-in for Wine fails at the step FAIL_AT names; like Wine, it says its errors
    # only with the err channel on.
    local fake=$fixture/fake-wine
    mkdir -p "$fake"
    # shellcheck disable=SC2016  # expanded by the stand-in
    printf '%s\n' '#!/bin/sh' 'case "$FAIL_AT $1" in' \
        '    "wineboot wineboot")' \
        '        case $WINEDEBUG in *err+all*) echo "err:wineboot: what Wine said" >&2 ;; esac' \
        '        exit 3 ;;' \
        '    "signal wineboot") kill -9 $$ ;;' \
        '    "check "*EnvCheck.exe) exit 5 ;;' 'esac' >"$fake/wine64"
    # shellcheck disable=SC2016
    printf '%s\n' '#!/bin/sh' '[ "$FAIL_AT $1" != "server -p" ] || exit 2' >"$fake/wineserver"
    chmod +x "$fake/wine64" "$fake/wineserver"
    local case
    for case in "server|Wine's server did not start in $fixture/wine-fake (status 2)" \
        "wineboot|Wine could not start in $fixture/wine-fake (wineboot ended with status 3)" \
        "signal|(wineboot ended with status 137, signal 9)" \
        "check|the session check failed (EnvCheck.exe ended with status 5)"; do
        rm -f "$fixture/wine-fake.log"
        FAIL_AT=${case%%|*} VELMORA_WINE=$fake/wine64 run "$insession" fake --desktop -- echo COMMAND-RAN
        check "a start failing at ${case%%|*}" 1 "$st"
        check "in one line" 1 "$(lines "$out")"
        check "that names the step and how it ended" yes "$(contains "$out" "${case#*|}")"
        if [ "${case%%|*}" = wineboot ]; then
            check "the log keeps what Wine said" yes \
                "$(contains "$(cat "$fixture/wine-fake.log")" "err:wineboot: what Wine said")"
        fi
    done
}

case $group in
    exit-codes) exit_codes ;;
    sharing) sharing ;;
    environment-check) environment_check ;;
    *) echo "unknown group $group"; exit 2 ;;
esac
[ "$failures" -eq 0 ]
