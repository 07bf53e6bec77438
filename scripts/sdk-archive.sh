#!/usr/bin/env bash
# The SDK archive of one architecture, from a prefix that cmake --install filled: a zip a Windows
# developer unpacks anywhere, holding include/, lib/ (the libraries, the CMake package and the
# pkg-config files, which find their prefix from where they stand), bin/velmora.dll, LICENSE,
# README.md and CHANGELOG.md. Reproducible: every entry the same fixed time (the commit's) and
# mode, sorted, without directory entries or extra attributes.
#   sdk-archive.sh PREFIX OUT.zip
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
[ $# -eq 2 ] || die "usage: sdk-archive.sh PREFIX OUT.zip"
prefix=$1
out=$(realpath -m "$2")
for f in bin/velmora.dll include/velmora/velmora.h lib/cmake/Velmora/VelmoraConfig.cmake \
    lib/pkgconfig/velmora.pc share/doc/velmora/LICENSE; do
    [ -f "$prefix/$f" ] || die "$prefix holds no $f: install the libraries there first"
done

stage=$(mktemp -d "${TMPDIR:-/tmp}/velmora-sdk.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp -R "$prefix/include" "$prefix/lib" "$stage/"
mkdir "$stage/bin"
cp "$prefix/bin/velmora.dll" "$stage/bin/"
cp "$prefix/share/doc/velmora/LICENSE" "$root/README.md" "$root/CHANGELOG.md" "$stage/"

# The time of the commit the tree is at (that of its files when it is no clone), in UTC, as
# zip's DOS times are local.
epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null || stat -c %Y "$root/CMakeLists.txt")
find "$stage" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$stage" -exec touch -h -d "@$epoch" {} +
rm -f "$out"
(cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "$out" -@)
