#!/usr/bin/env bash
# The check make dist runs on the pair of executables it hands out, given pairs that are wrong:
# each must fail, and say why. (make dist itself runs it on the right pair.)
#   DistCheckTests.sh VELMORA_EXE OTHER_RESOURCES_EXE WORK_DIR
# VELMORA_WINDRES and VELMORA_OBJDUMP name the build's own binutils.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../../scripts/dist-check.sh
exe=$1
other=$2
work=$3
mkdir -p "$work"
head -c 4096 /dev/zero >"$work/not-a-program.exe"

failures=0
# case LABEL EXPECTED_TEXT X86_EXE X64_EXE
case_() {
    local out st
    out=$("$check" "$3" "$4" 2>&1)
    st=$?
    if [ "$st" -ne 1 ]; then
        echo "FAIL $1: status $st, not 1 ($out)"
        failures=$((failures + 1))
    elif [[ $out != *"$2"* ]]; then
        echo "FAIL $1: no '$2' in: $out"
        failures=$((failures + 1))
    else
        echo "ok   $1"
    fi
}

# One build is of one machine, so the same executable twice is wrong for one of the two places.
case_ "one machine for both" "is for machine 0x" "$exe" "$exe"
if "$check" "$exe" "$exe" 2>&1 | grep -q "different resources"; then
    echo "FAIL the same executable twice is said to carry different resources"
    failures=$((failures + 1))
fi
case_ "a resource missing from one" "carry different resources" "$exe" "$other"
case_ "not a program" "is for machine none" "$work/not-a-program.exe" "$exe"
case_ "a missing file" "is missing" "$work/nothing-here.exe" "$exe"
[ "$failures" -eq 0 ]
