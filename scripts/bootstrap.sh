#!/usr/bin/env bash
# Installs what the build, the tests, make run, make bench and make screenshots need on Debian
# 12 or 13, and does nothing, silently, when all of it is there. The list is what a minimal
# Debian (debootstrap --variant=minbase, plus git and make) lacks; make fresh-check proves it.
#   bootstrap.sh [--build|--coverage] [x64|x86...]
# names the architectures to build for (default: $VELMORA_ARCH, else x64); x86 adds Debian's
# i386 architecture, for the 32-bit Wine, and the i686 compilers. --build: only what building
# needs (make dist), no Wine, display or GoogleTest. --coverage: all of it and gcovr (make
# coverage), which nothing else needs. VELMORA_COMPILER=clang adds Clang, its lld and its
# clang-tidy (make lint) to the MinGW-w64 GCC, whose libraries Clang links with.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
build_only=0
coverage=0
case ${1:-} in
    --build) build_only=1; shift ;;
    --coverage) coverage=1; shift ;;
esac
[ $# -gt 0 ] || set -- "${VELMORA_ARCH:-x64}"

need=()
i386=0
have() { command -v "$1" >/dev/null 2>&1; }
# The Wine loader of an architecture; VELMORA_WINE names it for the current one only.
loader() {
    local own=${VELMORA_WINE:-}
    [ "$1" = "${VELMORA_ARCH:-x64}" ] || own=""
    # shellcheck source=scripts/wine-paths.sh
    VELMORA_ARCH=$1 VELMORA_WINE=$own bash -c '. "$0"; echo "$wine"' "$scripts/wine-paths.sh"
}
for arch in "$@"; do
    wine=$(loader "$arch")
    case $arch in
        x64)
            have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
            have x86_64-w64-mingw32-windres || need+=(binutils-mingw-w64-x86-64)
            [ "$build_only" = 1 ] || [ -x "$wine" ] || need+=(wine wine64)
            ;;
        x86)
            have i686-w64-mingw32-g++-posix || need+=(g++-mingw-w64-i686-posix)
            have i686-w64-mingw32-windres || need+=(binutils-mingw-w64-i686)
            if [ "$build_only" = 0 ] && [ ! -x "$wine" ]; then
                need+=(wine wine32:i386)
                i386=1
            fi
            ;;
        *)
            die "unknown architecture '$arch' (x64 or x86)"
            ;;
    esac
done
if [ "${VELMORA_COMPILER:-gcc}" = clang ]; then
    # The Clang that cmake/mingw-w64-clang.cmake takes (16 or newer), with the lld and the
    # clang-tidy of its LLVM: Debian 13's own; on Debian 12, whose own is 14, the archive's 16.
    llvm=""
    [ "$(. /etc/os-release && echo "${VERSION_ID:-}")" != 12 ] || llvm=-16
    have "clang$llvm" || need+=("clang$llvm")
    have "ld.lld$llvm" || need+=("lld$llvm")
    have "clang-tidy$llvm" || need+=("clang-tidy$llvm")
fi
have cmake || need+=(cmake)
have make || need+=(make)
have git || need+=(git)
# For .ci/run, which holds the scripts to it.
have shellcheck || need+=(shellcheck)
# The PNG encoder of the picture tools and the decoder of their test.
[ -f /usr/include/stb/stb_image_write.h ] || need+=(libstb-dev)
# The SDK archives make dist writes and the tests unpack.
have zip || need+=(zip)
have unzip || need+=(unzip)
if [ "$build_only" = 0 ]; then
    # Recommended by wine only, so an install without recommends lacks it: "MS Sans Serif" is in it.
    [ -f /usr/share/wine/fonts/sserife.fon ] || need+=(fonts-wine)
    # DejaVu Sans, which the tests take for Greek and Cyrillic, and DejaVu Sans Mono, which they
    # rename to a face name of those letters.
    [ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || need+=(fonts-dejavu-core)
    # DejaVu Serif's own italic, which the italic caption tests take: without it Wine makes one
    # up, whose glyph metrics reach past its letters.
    [ -f /usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf ] || need+=(fonts-dejavu-extra)
    have Xvfb || need+=(xvfb)
    [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
    # The tests' build of the example without CMake.
    have pkg-config || need+=(pkgconf)
fi
[ "$coverage" = 0 ] || have gcovr || need+=(gcovr)

[ ${#need[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! have sudo; then
        how="apt-get install ${need[*]}"
        [ "$i386" = 0 ] || how="dpkg --add-architecture i386 && apt-get update && $how"
        die "needs root to install ${need[*]}: run '$how' as root"
    fi
    sudo=(sudo)
fi
echo "bootstrap: installing ${need[*]}"
export DEBIAN_FRONTEND=noninteractive
if [ "$i386" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
