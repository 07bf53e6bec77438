#!/usr/bin/env bash
# The one way into a Wine session, for every script of the project:
#   in-session.sh NAME [--desktop] [--user-display] -- COMMAND...
# runs COMMAND with WINEPREFIX, DISPLAY and the rest set, in the session NAME: a prefix of its
# own under the build folder, with Wine's fonts linked in, and a private 24-bit Xvfb unless
# --user-display is given and DISPLAY is set. --desktop puts the windows in a Wine virtual
# desktop (with no window manager, every hide or destroy of a top-level window waits 2 s).
# Before COMMAND runs the session is checked: when what the pictures depend on is wrong, one
# line says why and what to do, and the status is 1. Otherwise the status is COMMAND's.
# A session of the same name that is already up is joined; it stays up until the last run in
# it has ended. One run at a time starts, joins or ends a session of a name.
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
# Every process of the session is laid out without address-space randomisation: Debian 12's Wine
# has no preloader, so the address it needs for the shared user data (0x7ffe0000) is claimed
# only once its loader (at 0x7d000000) has a heap, half a megabyte that the kernel puts
# anywhere in the gigabyte above the loader (measured: 0x8170c000 to 0xa102c000 in four
# starts). About one start in a few thousand the heap covers that address, and the process
# ends at once with status 1, saying nothing under WINEDEBUG=-all (its error: "failed to map
# the shared user data"): a test that never ran, or a session that did not start.
# Unrandomised, the heap follows the loader (0x7d005000). The setting passes to every process
# the session starts.
if (((0x$(cat /proc/self/personality) & 0x0040000) == 0)); then
    exec setarch -R "$0" "$@"
fi

# Its lines speak for every make target that runs in a session: they carry the program's name.
me=velmora
# shellcheck source=scripts/wine-paths.sh
. "$scripts/wine-paths.sh"
fonts=${VELMORA_WINE_FONTS:-/usr/share/wine/fonts}
# The prefix's set-up, written into it; a prefix made by any other set-up is made anew.
setup=6

[ $# -ge 1 ] || die "usage: in-session.sh NAME [--desktop] [--user-display] -- COMMAND..."
name=$1
shift
desktop=0
user_display=0
check_args=()
while [ $# -gt 0 ]; do
    case $1 in
        --desktop) desktop=1 ;;
        --user-display) user_display=1 ;;
        --) shift; break ;;
        *) die "in-session.sh: unknown option $1" ;;
    esac
    shift
done
[ $# -gt 0 ] || die "in-session.sh: no command"

envfile=$build/wine-$name.env
prefix=$build/wine-$name
log=$build/wine-$name.log

# fd 8: held alone while a run starts, joins or ends the session. fd 7: held, shared, by every
# run in the session, so its owner ends it only when no run uses it. Nothing this script starts
# keeps either open (see "unlocked"): a lock held by a leftover process would never go.
mkdir -p "$build"
lockfile=$build/wine-$name.lock
exec 8>"$lockfile" 7>"$build/wine-$name.users"
flock 8 || die "could not lock $lockfile"
unlocked() { "$@" 7>&- 8>&- 9>&-; }

# Joining: the session lives as long as the script that started it, and the runs that joined it.
if [ -f "$envfile" ]; then
    owner=$(sed -n 's/^OWNER_PID=//p' "$envfile")
    if [ -n "$owner" ] && kill -0 "$owner" 2>/dev/null; then
        flock -s 7 || die "could not join the session $name"
        exec 8>&-
        # shellcheck disable=SC1090
        . "$envfile"
        status=0
        unlocked "$@" || status=$?
        exit "$status"
    fi
    rm -f "$envfile"
fi
# Runs that joined an owner that is gone may still be at work: they end first, then its server.
flock 7 || die "could not lock $build/wine-$name.users"
if [ -d "$prefix" ]; then WINEPREFIX=$prefix "$wineserver" -k >/dev/null 2>&1 || true; fi

[ -x "$wine" ] || die "Wine is missing ($wine): install wine and wine64 (make does it)"
[ -f "$fonts/sserife.fon" ] || die "Wine's fonts are missing: install fonts-wine"
# Checked here, not only through Wine: Wine 10 also reads its own fonts, whatever the prefix has.
[ "$(head -c 2 "$fonts/sserife.fon")" = MZ ] ||
    die "Wine's fonts are broken: $fonts/sserife.fon is no font; reinstall fonts-wine"
checker=$build/EnvCheck.exe
[ -f "$checker" ] || die "$checker is missing: make test builds it first (or cmake --build $build --target EnvCheck)"

# Nothing of a session this one was started from: its server is not ours to stop.
unset WINEPREFIX VELMORA_SESSION
xvfb_pid=""
displayfile=""
joinable=0
# shellcheck disable=SC2317  # called by the trap
cleanup() {
    # No run joins from here on, and those that did have ended.
    if [ "$joinable" = 1 ]; then
        exec 8>"$lockfile"
        flock 8 || true
    fi
    rm -f "$envfile"
    flock 7 || true
    if [ -n "${WINEPREFIX:-}" ]; then "$wineserver" -k >/dev/null 2>&1 || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [ -n "$displayfile" ]; then rm -f "$displayfile"; fi
    rm -f "$envfile"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

if [ "$user_display" = 0 ] || [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks the first display number nobody listens on (abstract sockets shared with
    # other network namespaces included) and writes it to fd 3 once it accepts clients.
    unset DISPLAY
    displayfile=$(mktemp "${TMPDIR:-/tmp}/velmora-display.XXXXXX")
    command -v Xvfb >/dev/null || die "Xvfb is missing: install xvfb (make does it)"
    Xvfb -displayfd 3 -screen 0 "1280x1024x${VELMORA_XVFB_DEPTH:-24}" -nolisten tcp \
        3>"$displayfile" >"$build/xvfb-$name.log" 2>&1 7>&- 8>&- &
    xvfb_pid=$!
    n=""
    for _ in $(seq 200); do
        n=$(tr -dc 0-9 <"$displayfile")
        [ -n "$n" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$n" ] || die "Xvfb did not start: $(tail -n 1 "$build/xvfb-$name.log" 2>/dev/null)"
    # The number came from this Xvfb once it listened there, so the display is ours as long
    # as the server is still up.
    kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb stopped right after it started on :$n"
    export DISPLAY=:$n
else
    # The user's own display: the program runs there at any depth.
    check_args=(--user-display)
fi

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's start and the session's check write Wine's own errors into the log (so do the service
# processes and the desktop they start, for the whole session): under -all a start that
# failed left nothing there to say why.
errors=-all,err+all
reg() { "$wine" reg add "$@" /f >>"$log" 2>&1 || die "Wine could not set $1 in $WINEPREFIX; see $log"; }

# Every prefix of the build folder is a copy of one that wineboot made once: a copy takes a
# second instead of twenty, and hard links let the copies share the 0.7 GB of Wine's DLLs. The
# registry files and the update stamp are copied for real: Wine writes a file with several
# links in place, which would reach every copy.
template=${VELMORA_WINE_TEMPLATE:-$build/wine-template}
template_stamp="template $setup $winearch"
# Deletes a folder that holds STAMP (this project made it) or nothing; any other folder may be
# someone's own (~/.wine), so the run stops instead.
remove_ours() {  # remove_ours DIR STAMP HOW-TO-AVOID
    [ -e "$1" ] || return 0
    if [ -e "$1/$2" ] || [ -z "$(ls -A "$1" 2>/dev/null)" ]; then
        rm -rf "$1"
        return
    fi
    die "$1 is not a folder this project made (it has no $2): not deleting it; $3"
}
make_template() {
    [ "$(cat "$template/.velmora-template" 2>/dev/null)" = "$template_stamp" ] && return 0
    remove_ours "$template" .velmora-template "set VELMORA_WINE_TEMPLATE to another folder"
    mkdir -p "$template"
    # Stamped at once, so that a template left half made is made anew.
    echo "template incomplete" >"$template/.velmora-template"
    WINEPREFIX=$template WINEARCH=$winearch WINEDEBUG=$errors unlocked "$wine" wineboot -i \
        >"$log" 2>&1 || return 1
    WINEPREFIX=$template "$wineserver" -w || return 1
    # A crash must end the test, not open a dialog that waits for a click.
    WINEPREFIX=$template reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
    # The classic system colours and metrics: the pictures depend on them, and Wine 8 and 10
    # default to others.
    cp "$scripts/classic-look.reg" "$template/drive_c/velmora-look.reg" || return 1
    WINEPREFIX=$template "$wine" regedit /S 'C:\velmora-look.reg' >>"$log" 2>&1 || return 1
    rm -f "$template/drive_c/velmora-look.reg"
    WINEPREFIX=$template "$wineserver" -w || return 1
    echo "$template_stamp" >"$template/.velmora-template"
}

stamp="setup $setup desktop $desktop $winearch"
if [ "$(cat "$prefix/.velmora-setup" 2>/dev/null)" != "$stamp" ]; then
    remove_ours "$prefix" .velmora-setup "remove it, or use another build folder (VELMORA_BUILD)"
    # One session at a time makes the template or copies it; the others wait.
    mkdir -p "$(dirname "$template")"
    exec 9>"$template.lock"
    flock 9 || die "could not lock $template.lock"
    make_template || die "Wine could not make the prefix $template; see $log"
    mkdir "$prefix"
    echo "setup incomplete" >"$prefix/.velmora-setup"
    cp -al "$template/." "$prefix/"
    rm -f "$prefix/.velmora-template"
    for f in "$prefix"/*.reg "$prefix/.update-timestamp"; do
        if [ -f "$f" ]; then cp --remove-destination "$template/${f##*/}" "$f"; fi
    done
    exec 9>&-
    if [ "$desktop" = 1 ]; then
        reg 'HKCU\Software\Wine\Explorer' /v Desktop /d Default
        reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768
    fi
    "$wineserver" -w
    echo "$stamp" >"$prefix/.velmora-setup"
fi
# Wine's own fonts, so that "MS Sans Serif" is the raster sserife.fon; relinked when missing
# or pointing anywhere else.
fontdir=$prefix/drive_c/windows/Fonts
mkdir -p "$fontdir"
for f in "$fonts"/*; do
    t=$fontdir/${f##*/}
    [ "$(readlink "$t")" = "$f" ] || ln -sfn "$f" "$t" || die "could not link $f into $fontdir"
done

# How a step of the start ended, for its line: a shell reports a process that a signal ended
# as 128 plus the signal's number.
ended() { if [ "$1" -gt 128 ]; then echo "status $1, signal $(($1 - 128))"; else echo "status $1"; fi; }
status=0
# The server runs in the background for the session; it ends at once, with status 2, when
# another server holds the prefix.
echo "wineserver $(date -u +%T):" >>"$log"
unlocked "$wineserver" -p >>"$log" 2>&1 || status=$?
[ "$status" = 0 ] || die "Wine's server did not start in $prefix ($(ended "$status")); see $log"
echo "wineboot $(date -u +%T):" >>"$log"
WINEDEBUG=$errors unlocked "$wine" wineboot >>"$log" 2>&1 || status=$?
[ "$status" = 0 ] || die "Wine could not start in $prefix (wineboot ended with $(ended "$status")); see $log"
echo "session check $(date -u +%T):" >>"$log"
problem=$(WINEDEBUG=$errors unlocked "$wine" "$checker" "${check_args[@]}" 2>>"$log" | tr -d '\r') ||
    status=$?
[ "$status" = 0 ] ||
    die "${problem:-the session check failed (${checker##*/} ended with $(ended "$status")); see $log}"
# A check that passes may still say one thing worth knowing (the user's display's depth).
[ -z "$problem" ] || say "$problem"
export VELMORA_SESSION=$name

{
    printf 'export WINEPREFIX=%q\n' "$WINEPREFIX"
    printf 'export DISPLAY=%q\n' "$DISPLAY"
    printf 'export WINEDEBUG=%q\n' "$WINEDEBUG"
    printf 'export WINEDLLOVERRIDES=%q\n' "$WINEDLLOVERRIDES"
    printf 'export VELMORA_WINE=%q\n' "$VELMORA_WINE"
    printf 'export VELMORA_SESSION=%q\n' "$VELMORA_SESSION"
    printf 'OWNER_PID=%q\n' "$$"
} >"$envfile"
# Others may join from here on.
flock -s 7
exec 8>&-
joinable=1

status=0
unlocked "$@" || status=$?
exit "$status"
