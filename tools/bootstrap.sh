#!/usr/bin/env bash
# Installs what the build, the tests, make run, make bench and make screenshots need on Debian
# or Ubuntu, and does nothing, silently, when all of it is there. The list is what a minimal
# Debian 12 (debootstrap --variant=minbase, plus git and make) lacks; make fresh-check proves it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/wine-paths.sh
. "$root/tools/wine-paths.sh"

need=()
have() { command -v "$1" >/dev/null 2>&1; }
have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
have x86_64-w64-mingw32-windres || need+=(binutils-mingw-w64-x86-64)
[ -x "$wine" ] || need+=(wine wine64)
# Recommended by wine only, so an install without recommends lacks it: "MS Sans Serif" is in it.
[ -f /usr/share/wine/fonts/sserife.fon ] || need+=(fonts-wine)
have Xvfb || need+=(xvfb)
have cmake || need+=(cmake)
have make || need+=(make)
have git || need+=(git)
# For .ci/run, which holds the scripts to it.
have shellcheck || need+=(shellcheck)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
# The PNG encoder of the picture tools and the decoder of their test.
[ -f /usr/include/stb/stb_image_write.h ] || need+=(libstb-dev)

[ ${#need[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! have sudo; then
        echo "bootstrap: needs root to install ${need[*]}: run 'apt-get install ${need[*]}' as root" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "bootstrap: installing ${need[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
