# shellcheck shell=bash
# Where Debian's Wine lives, for every script that runs it: the 64-bit loader, or another one
# named by VELMORA_WINE.
wine=${VELMORA_WINE:-/usr/lib/wine/wine64}
# shellcheck disable=SC2034  # read by the scripts that source this
wineserver=${wine%/*}/wineserver
export VELMORA_WINE=$wine
