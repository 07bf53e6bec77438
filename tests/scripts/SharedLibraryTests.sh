#!/usr/bin/env bash
# What velmora.dll exports and imports, read from its tables: exactly the functions its header
# declares, by their plain names on every architecture, and no DLL of the MinGW run time (a
# program copies the one file).
#   SharedLibraryTests.sh DLL HEADER
# VELMORA_OBJDUMP names the build's own objdump.
set -uo pipefail
dll=$1
header=$2
objdump=${VELMORA_OBJDUMP:-x86_64-w64-mingw32-objdump}
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

table=$("$objdump" -p "$dll") || { echo "FAIL $dll cannot be read"; exit 1; }
# The names of the export table, as GNU objdump lists them (its [Ordinal/Name Pointer] table) or
# LLVM's (ordinal, address and name), and the header's declarations.
exported=$( (sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' <<<"$table"
             sed -n -E '/^ *Ordinal +RVA +Name$/,/^$/s/^ *[0-9]+ +0x[0-9a-f]+ +//p' <<<"$table") | sort)
declared=$(sed -n -E 's/^VELMORA_API .* VELMORA_CALL ([A-Za-z_]+)\(.*/\1/p' "$header" | sort)
[ -n "$declared" ] || fail "$header declares no function"
if [ "$exported" = "$declared" ]; then
    echo "ok   exports: $(echo "$exported" | tr '\n' ' ')"
else
    fail "exports '$(echo "$exported" | tr '\n' ' ')', the header declares '$(echo "$declared" | tr '\n' ' ')'"
fi

imported=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$table")
runtime=$(grep -i '^lib' <<<"$imported")
if [ -z "$imported" ]; then
    fail "no import table read"
elif [ -n "$runtime" ]; then
    fail "imports MinGW's run time: $(echo "$runtime" | tr '\n' ' ')"
else
    echo "ok   imports: $(echo "$imported" | tr '\n' ' ')"
fi
[ "$failures" -eq 0 ]
