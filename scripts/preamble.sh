# shellcheck shell=bash
# shellcheck disable=SC2034  # root, build and scripts are read by the scripts that source this
# What every script of the project starts with: where the tree and its scripts are, the build
# folder (make names it in VELMORA_BUILD, one per architecture), and one way to say why a
# script stops: a line "NAME: why" on stderr, NAME being the script's own ($me).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
scripts=$root/scripts
build=${VELMORA_BUILD:-$root/build}
me=${0##*/}
me=${me%.sh}
say() { echo "$me: $*" >&2; }
die() {
    say "$*"
    exit 1
}

# session "$1" NAME [OPTION...] -- COMMAND...: how a make target's script enters its Wine
# session. make runs the script twice: first with --check, before it builds anything but the
# checker, when only the session's check runs; then COMMAND runs in the session. When COMMAND
# is the script itself with --in-session first, that run returns here and goes on inside.
session() {
    local how=$1
    shift
    if [ "$how" = --in-session ]; then return 0; fi
    local options=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        options+=("$1")
        shift
    done
    shift
    if [ "$how" = --check ]; then set -- true; fi
    exec "$scripts/in-session.sh" "${options[@]}" -- "$@"
}
