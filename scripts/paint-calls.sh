#!/usr/bin/env bash
# The calls a paint makes, counted in a Wine relay trace (WINEDEBUG=+relay) of a few paints of
# the custom box and of the least paint of its design (VelmoraPaintCalls): the calls this
# program makes while a WM_PAINT is handled, those of the paint itself and those with the
# messages it sends (the parent's colour answer among them). Build it first
# (cmake --build build --target VelmoraPaintCalls, or make bench); the trace is left in the build
# folder.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
session "${1:-}" bench --desktop -- "$0" --in-session

exe=$build/bench/VelmoraPaintCalls.exe
[ -f "$exe" ] || die "no $exe: build the target VelmoraPaintCalls first"
trace=$build/paint-calls.trace
WINEDEBUG=+relay "$scripts/wine-run" "$exe" >"$build/paint-calls.out" 2>"$trace"
read -r _ base end <"$build/paint-calls.out"
# A call is the program's when the address it returns to lies in its image. Window procedures
# nest: a call counts for the paint when the innermost one is WM_PAINT's, and with the
# messages it sends whenever a WM_PAINT is open.
awk -v base="$base" -v end="$end" '
function hex(s,    i, c, n) {
    n = 0
    s = tolower(s)
    for (i = 1; i <= length(s); i++) {
        c = index("0123456789abcdef", substr(s, i, 1))
        if (c == 0) break
        n = n * 16 + c - 1
    }
    return n
}
BEGIN { lo = hex(base); hi = hex(end) }
/OutputDebugStringA/ && /velmora-calls: / {
    if (match($0, /velmora-calls: [a-z]+ [0-9]+/)) {
        split(substr($0, RSTART, RLENGTH), w, " ")
        name = w[2]; paints = w[3]; own = 0; all = 0; depth = 0; open = 0
    } else if (/velmora-calls: end/ && name != "") {
        printf "%s: %.1f calls a paint of its own, %.1f with the messages it sends (%d paints)\n",
            name, own / paints, all / paints, paints
        name = ""
    }
    next
}
name == "" { next }
/:Call window proc / {
    depth++
    msg[depth] = ($0 ~ /msg=WM_PAINT,/) ? "paint" : "other"
    if (msg[depth] == "paint") open++
    next
}
/:Ret  window proc / {
    if (depth > 0) { if (msg[depth] == "paint") open--; depth-- }
    next
}
/:Call / && open > 0 {
    if (match($0, /ret=[0-9a-fA-F]+$/)) {
        r = hex(substr($0, RSTART + 4))
        if (r >= lo && r < hi) {
            all++
            if (msg[depth] == "paint") own++
        }
    }
}
' "$trace"
