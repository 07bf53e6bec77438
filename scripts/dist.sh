#!/usr/bin/env bash
# What `make dist` runs: Velmora.exe and the SDK archive (scripts/sdk-archive.sh) for x86 and for
# x64, each built twice from nothing in two build folders of different names and depths, the two
# compared byte for byte and searched for the paths they were built in; then the pair of
# executables checked against each other (scripts/dist-check.sh), and all copied to dist/
# (Velmora-x86.exe, Velmora-x64.exe, velmora-VERSION-x86.zip, velmora-VERSION-x64.zip) and listed
# in dist/SHA256SUMS.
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
        cmake --build "$dir" --target Velmora velmora_platform velmora_controls velmora_shared \
            -j"$jobs" >>"$dir.log" 2>&1 || die "building $arch in $dir failed; see $dir.log"
        cmake --install "$dir" --prefix "$dir-sdk" >>"$dir.log" 2>&1 ||
            die "installing $arch from $dir failed; see $dir.log"
        for path in "$root" "$dir"; do
            if grep -qaF "$path" "$dir/Velmora.exe"; then
                die "$dir/Velmora.exe holds the path $path"
            fi
            held=$(grep -rlaF "$path" "$dir-sdk" || true)
            [ -z "$held" ] || die "the SDK's $held holds the path $path"
        done
        "$scripts/sdk-archive.sh" "$dir-sdk" "$dir.zip"
    done
    cmp -s "${dirs[0]}/Velmora.exe" "${dirs[1]}/Velmora.exe" ||
        die "two builds for $arch differ: ${dirs[0]}/Velmora.exe and ${dirs[1]}/Velmora.exe"
    cmp -s "${dirs[0]}.zip" "${dirs[1]}.zip" ||
        die "two SDK archives for $arch differ: ${dirs[0]}.zip and ${dirs[1]}.zip"
done
version=$(sed -n -E 's/^#define VELMORA_VERSION_STRING "(.*)"$/\1/p' "$work/a/x64-sdk/include/velmora/Version.h")
[ -n "$version" ] || die "no version in $work/a/x64-sdk/include/velmora/Version.h"

"$scripts/dist-check.sh" "$work/a/x86/Velmora.exe" "$work/a/x64/Velmora.exe" ||
    die "the x86 and x64 executables do not match"
# The two archives hold the same files, each its architecture's DLL.
[ "$(unzip -Z1 "$work/a/x86.zip")" = "$(unzip -Z1 "$work/a/x64.zip")" ] ||
    die "the x86 and x64 SDK archives hold different files: $work/a/x86.zip and $work/a/x64.zip"
formats=(x86 pei-i386 x64 pei-x86-64)
for ((i = 0; i < ${#formats[@]}; i += 2)); do
    arch=${formats[i]}
    unzip -p "$work/a/$arch.zip" bin/velmora.dll >"$work/$arch-velmora.dll"
    x86_64-w64-mingw32-objdump -f "$work/$arch-velmora.dll" | grep -q "file format ${formats[i + 1]}$" ||
        die "the $arch SDK archive's velmora.dll is not ${formats[i + 1]}"
done

rm -rf "$out"
mkdir -p "$out"
cp "$work/a/x86/Velmora.exe" "$out/Velmora-x86.exe"
cp "$work/a/x64/Velmora.exe" "$out/Velmora-x64.exe"
for arch in x86 x64; do
    cp "$work/a/$arch.zip" "$out/velmora-$version-$arch.zip"
done
(cd "$out" && sha256sum Velmora-x86.exe Velmora-x64.exe "velmora-$version-x86.zip" \
    "velmora-$version-x64.zip" >SHA256SUMS)

commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ -n "$(git -C "$root" status --porcelain 2>/dev/null)" ]; then
    commit="$commit with uncommitted changes"
fi
echo "dist: built twice in different folders, identical bytes (commit $commit):"
sed 's/^/  /' "$out/SHA256SUMS"
echo "dist: written to ${out#"$root"/}/"
