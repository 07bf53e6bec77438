#!/usr/bin/env bash
# The public headers declare the same whatever the including program's UNICODE: the lines that
# come from them (by the preprocessor's line markers) in a source that includes every one, once
# preprocessed without UNICODE and once with UNICODE and _UNICODE, are the same. Win32.h, which
# turns windows.h's A/W macros into functions of the program's character set, is left out.
#   CharacterSetTests.sh ANSI.i UNICODE.i
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/scripts/checks.sh
. "$here/checks.sh"

# The lines of the framework's headers, each after the header's name and line.
declarations() {
    awk '/^# [0-9]+ "/ {
             file = $3; gsub(/"/, "", file); line = $2; ours = file ~ /\/include\/velmora\/[A-Za-z0-9]+\.h$/ && file !~ /\/Win32\.h$/
             sub(/.*\/include\//, "", file); next
         }
         ours && NF { print file ":" line ": " $0 }
         { line++ }' "$1"
}
ansi=$(declarations "$1")
unicode=$(declarations "$2")
check "the headers declare the framework's classes" yes \
    "$(grep -q 'velmora/Wnd.h:[0-9]*: class CWnd' <<<"$ansi" && echo yes || echo no)"
check "the headers declare the same with and without UNICODE" "" \
    "$(diff <(echo "$ansi") <(echo "$unicode") | grep '^[<>]' | head -n 20)"
[ "$failures" -eq 0 ]
