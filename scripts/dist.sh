#!/usr/bin/env bash
# What `make dist` runs: Velmora.exe for x86 and for x64, each built twice from nothing in two
# build folders of different names and depths, the two compared byte for byte and searched for
# the paths they were built in; then the pair checked against each other (scripts/dist-check.sh),
# copied to dist/Velmora-x86.exe and dist/Velmora-x64.exe, and listed in dist/SHA256SUMS.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
work=$root/build-dist
out=$root/dist
# Build jobs at once: JOBS (make passes it on), else every core.
jobs=${JOBS:-$(nproc)}

"$scripts/bootstrap.sh" --build x86 x64

# The Makefile maps an architecture to its toolchain.
toolchain() { make -s -C "$root" toolchain ARCH="$1"; }

rm -rf "$work"
mkdir -p "$work"
for arch in x86 x64; do
    dirs=("$work/a/$arch" "$work/second-build-folder/of/$arch")
    for dir in "${dirs[@]}"; do
        mkdir -p "${dir%/*}"
        # Only the program: no tests, and nothing run under Wine.
        cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$(toolchain "$arch")" \
            -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVELMORA_USE_WINE=OFF \
            >"$dir.log" 2>&1 || die "configuring $arch in $dir failed; see $dir.log"
        cmake --build "$dir" --target Velmora -j"$jobs" >>"$dir.log" 2>&1 ||
            die "building $arch in $dir failed; see $dir.log"
        for path in "$root" "$dir"; do
            if grep -qaF "$path" "$dir/Velmora.exe"; then
                die "$dir/Velmora.exe holds the path $path"
            fi
        done
    done
    cmp -s "${dirs[0]}/Velmora.exe" "${dirs[1]}/Velmora.exe" ||
        die "two builds for $arch differ: ${dirs[0]}/Velmora.exe and ${dirs[1]}/Velmora.exe"
done

"$scripts/dist-check.sh" "$work/a/x86/Velmora.exe" "$work/a/x64/Velmora.exe" ||
    die "the x86 and x64 executables do not match"

rm -rf "$out"
mkdir -p "$out"
cp "$work/a/x86/Velmora.exe" "$out/Velmora-x86.exe"
cp "$work/a/x64/Velmora.exe" "$out/Velmora-x64.exe"
(cd "$out" && sha256sum Velmora-x86.exe Velmora-x64.exe >SHA256SUMS)

commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git -C "$root" status --porcelain 2>/dev/null)" ]; then
    commit="$commit with uncommitted changes"
fi
echo "dist: built twice in different folders, identical bytes (commit $commit):"
sed 's/^/  /' "$out/SHA256SUMS"
echo "dist: written to ${out#"$root"/}/"
