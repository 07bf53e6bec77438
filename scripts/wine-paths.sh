# shellcheck shell=bash
# shellcheck disable=SC2034  # wine, wineserver and winearch are read by the scripts that source this
# Where Debian's Wine lives, for every script that runs it: the loader of the architecture
# VELMORA_ARCH names (x64, the default: wine64; x86: the 32-bit wine of wine32:i386), or
# another one named by VELMORA_WINE; and the kind of prefix that architecture gets.
case ${VELMORA_ARCH:-x64} in
    x86)
        wine=${VELMORA_WINE:-/usr/lib/wine/wine}
        winearch=win32
        ;;
    *)
        wine=${VELMORA_WINE:-/usr/lib/wine/wine64}
        winearch=win64
        ;;
esac
wineserver=${wine%/*}/wineserver
export VELMORA_WINE=$wine
