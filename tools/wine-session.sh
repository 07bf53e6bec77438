#!/usr/bin/env bash
# Starts or stops the Wine environment the program runs in on Linux:
#   wine-session.sh start PREFIX ENVFILE [desktop]   writes the variables to ENVFILE
#   wine-session.sh stop ENVFILE
# With no DISPLAY a private Xvfb (24-bit, so colours read back exactly) is started.
# "desktop" puts the windows in a Wine virtual desktop: without a window manager each
# hide or destroy of a top-level window otherwise waits 2 s.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

start() {
    local prefix=$1 envfile=$2 desktop=${3:-}
    mkdir -p "$(dirname "$envfile")"
    export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    local xvfb_pid=""
    if [ -z "${DISPLAY:-}" ]; then
        local n
        for n in $(seq 90 140); do
            [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
        done
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=":$n"
        for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    fi
    if [ ! -f "$prefix/.velmora-ready" ]; then
        mkdir -p "$prefix"
        "$wine" wineboot -i >/dev/null 2>&1 || true
        "$wineserver" -w
        # Wine's own fonts: "MS Sans Serif" then resolves to the raster sserife.fon.
        ln -sf /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
        "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        if [ "$desktop" = desktop ]; then
            "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
            "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
        fi
        "$wineserver" -w
        touch "$prefix/.velmora-ready"
    fi
    "$wineserver" -p
    "$wine" wineboot >/dev/null 2>&1 || true
    {
        printf 'export WINEPREFIX=%q\n' "$WINEPREFIX"
        printf 'export DISPLAY=%q\n' "$DISPLAY"
        printf 'export WINEDEBUG=-all\n'
        printf 'export WINEDLLOVERRIDES=%q\n' "$WINEDLLOVERRIDES"
        printf 'XVFB_PID=%q\n' "$xvfb_pid"
    } >"$envfile"
}

stop() {
    local envfile=$1
    [ -f "$envfile" ] || return 0
    # shellcheck disable=SC1090
    . "$envfile"
    "$wineserver" -k >/dev/null 2>&1 || true
    if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -f "$envfile"
}

case "${1:-}" in
    start) shift; start "$@" ;;
    stop) shift; stop "$@" ;;
    *) echo "usage: $0 start PREFIX ENVFILE [desktop] | stop ENVFILE" >&2; exit 2 ;;
esac
