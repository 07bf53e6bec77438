#!/usr/bin/env bash
# The C programs of tests/c configured and built as a project of their own, as a program in C
# would take the box: the C compiler alone (no C++ is enabled), this build's toolchain, and the
# package that Consumer.package installed. They are left in WORK/build with velmora.dll beside
# them, for CTest to run; the header is compiled strictly in every C standard from C89 on.
#   CProgramTests.sh WORK PREFIX TOOLCHAIN GENERATOR BUILD_TYPE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../c" && pwd)
work=$(realpath -m "$1")
prefix=$(realpath -m "$2")
toolchain=$3
generator=$4
type=$5
# A consumer's build knows nothing of the make that runs the tests.
unset MAKEFLAGS MFLAGS MAKELEVEL CMAKE_TOOLCHAIN_FILE

# shellcheck source=tests/scripts/checks.sh
. "$here/checks.sh"

rm -rf "$work"
mkdir -p "$work"
check "the C programs configure" 0 "$(logged configure cmake -S "$source" -B "$work/build" \
    -G "$generator" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE="$type" \
    -DCMAKE_PREFIX_PATH="$prefix")"
check "they found the installed package" "$prefix/lib/cmake/Velmora" "$(cached "$work/build" Velmora_DIR)"
check "no C++ compiler was asked for" "" "$(cached "$work/build" CMAKE_CXX_COMPILER)"
check "they build" 0 "$(logged build cmake --build "$work/build" -j"${JOBS:-4}")"
check "the header compiled as C89, C99 and C11, in both character sets" 6 \
    "$(find "$work/build" -name 'Header.c.obj' | wc -l)"
check "the installed DLL is copied beside them" yes \
    "$(cmp -s "$prefix/bin/velmora.dll" "$work/build/velmora.dll" && echo yes || echo no)"
[ "$failures" -eq 0 ]
