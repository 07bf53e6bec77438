#!/usr/bin/env bash
# What velmora.dll exports and imports, read from its tables: exactly the functions its header
# declares (each with its pointer type there), by their plain names on every architecture, and
# no DLL of the MinGW run time (a program copies the one file).
#   SharedLibraryTests.sh DLL HEADER
# VELMORA_OBJDUMP names the build's own objdump.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dll=$1
header=$2
objdump=${VELMORA_OBJDUMP:-x86_64-w64-mingw32-objdump}
# shellcheck source=tests/scripts/checks.sh
. "$here/checks.sh"

table=$("$objdump" -p "$dll") || { echo "FAIL $dll cannot be read"; exit 1; }
# The names of the export table, as GNU objdump lists them (its [Ordinal/Name Pointer] table,
# each name the last field of its line: the objdump of Debian 13 puts the biased ordinal and the
# hint before it) or LLVM's (ordinal, address and name), and the header's declarations.
exported=$( (sed -n -E '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]+\].*[[:space:]]([^[:space:]]+)$/\1/p' <<<"$table"
             sed -n -E '/^ *Ordinal +RVA +Name$/,/^$/s/^ *[0-9]+ +0x[0-9a-f]+ +//p' <<<"$table") | sort | xargs)
declared=$(sed -n -E 's/^VELMORA_API .* VELMORA_CALL ([A-Za-z_]+)\(.*/\1/p' "$header" | sort | xargs)
check "the header declares functions" yes "$([ -n "$declared" ] && echo yes || echo no)"
check "it exports what the header declares, and nothing else" "$declared" "$exported"
# A program that loads the library itself has each function's pointer type, PFN_ and its name
# in capitals.
untyped=$(for f in $declared; do grep -qF "(VELMORA_CALL* PFN_${f^^})(" "$header" || echo "$f"; done | xargs)
check "every function has its pointer type" "" "$untyped"

imported=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$table" | xargs)
check "it imports from DLLs" yes "$([ -n "$imported" ] && echo yes || echo no)"
check "none of them MinGW's run time ($imported)" "" "$(tr ' ' '\n' <<<"$imported" | grep -i '^lib' | xargs)"
[ "$failures" -eq 0 ]
