#!/usr/bin/env bash
# Checks the two executables handed out: the x86 one is a PE for machine 0x014C and the x64
# one for 0x8664, both carry the same resources byte for byte (read back out of each image, so
# the section layouts of the two architectures do not matter), and neither needs a MinGW DLL.
#   dist-check.sh X86_EXE X64_EXE
# Prints one line per failure and exits 1 on any.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: dist-check.sh X86_EXE X64_EXE" >&2; exit 2; }
windres=${VELMORA_WINDRES:-x86_64-w64-mingw32-windres}
objdump=${VELMORA_OBJDUMP:-x86_64-w64-mingw32-objdump}
failures=0
fail() {
    echo "dist-check: $*"
    failures=$((failures + 1))
}

# The n little-endian bytes at an offset of a file, as one number.
le() {  # le FILE OFFSET COUNT
    local v=0 i b
    read -r -a b < <(od -An -v -tu1 -j "$2" -N "$3" "$1")
    [ ${#b[@]} -eq "$3" ] || { echo -1; return; }
    for ((i = $3 - 1; i >= 0; i--)); do v=$((v * 256 + b[i])); done
    echo "$v"
}
machine() {
    local pe
    [ "$(le "$1" 0 2)" = $((0x5A4D)) ] || { echo none; return; }
    pe=$(le "$1" 60 4)
    [ "$(le "$1" "$pe" 4)" = $((0x4550)) ] || { echo none; return; }
    printf '0x%04X\n' "$(le "$1" $((pe + 4)) 2)"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-dist-check.XXXXXX")
trap 'rm -rf "$work"' EXIT

want=(0x014C 0x8664)
exes=("$1" "$2")
for i in 0 1; do
    exe=${exes[i]}
    [ -f "$exe" ] || { fail "$exe is missing"; continue; }
    got=$(machine "$exe")
    [ "$got" = "${want[i]}" ] || fail "$exe is for machine $got, not ${want[i]}"
    if ! "$windres" -i "$exe" -O res -o "$work/$i.res" 2>"$work/$i.err"; then
        fail "the resources of $exe cannot be read: $(head -n 1 "$work/$i.err")"
    elif [ ! -s "$work/$i.res" ]; then
        fail "$exe carries no resources"
    fi
    dlls=$("$objdump" -p "$exe" 2>/dev/null | sed -n 's/^[[:space:]]*DLL Name: //p' | grep -i '^lib' || true)
    [ -z "$dlls" ] || fail "$exe needs MinGW DLLs: $(echo "$dlls" | tr '\n' ' ')"
done
if [ -s "$work/0.res" ] && [ -s "$work/1.res" ] && ! cmp -s "$work/0.res" "$work/1.res"; then
    fail "$1 and $2 carry different resources"
fi
[ "$failures" -eq 0 ] || exit 1
