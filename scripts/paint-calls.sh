#!/usr/bin/env bash
# The calls a paint makes, counted in a Wine relay trace (WINEDEBUG=+relay) of a few paints of
# the custom box, of the least paint of its design and of the system's group box of the same
# caption (VelmoraPaintCalls), while their WM_PAINT is handled: those of the paint itself, and
# with the messages it sends (the parent's colour answer among them). Counted at two levels:
# the calls into win32u, where every call of USER32 and GDI32 that reaches the window system's
# core crosses, whichever module makes it: the system box's paint runs inside USER32 and shows
# there as the box's and the least paint's do, and a call that does all its work inside USER32
# or GDI32 counts for none of them. And, for the box and the least paint, the calls the program
# itself makes (returning into its image), which the system box has none of. Build it first
# (cmake --build build --target VelmoraPaintCalls, or make bench); the trace is left in the
# build folder.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
session "${1:-}" bench --desktop -- "$0" --in-session

exe=$build/bench/VelmoraPaintCalls.exe
[ -f "$exe" ] || die "no $exe: build the target VelmoraPaintCalls first"
trace=$build/paint-calls.trace
# shellcheck source=scripts/wine-paths.sh
. "$scripts/wine-paths.sh"
# Wine leaves out of the relay trace the calls that some of its own modules make (USER32's and
# GDI32's into win32u among them) unless the list of such modules is set: set here to none.
"$wine" reg add 'HKCU\Software\Wine\Debug' /v RelayFromExclude /t REG_SZ /d "" /f >/dev/null 2>&1 ||
    die "Wine could not set RelayFromExclude"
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
        name = w[2]; paints = w[3]; own = 0; all = 0; core = 0; coreAll = 0; depth = 0; open = 0
    } else if (/velmora-calls: end/ && name != "") {
        printf "%s: %.1f calls into win32u a paint, %.1f with the messages it sends; " \
            "%.1f calls of the program a paint, %.1f with the messages (%d paints)\n",
            name, core / paints, coreAll / paints, own / paints, all / paints, paints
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
/:Call win32u\./ && open > 0 {
    coreAll++
    if (msg[depth] == "paint") core++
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
