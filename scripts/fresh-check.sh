#!/usr/bin/env bash
# What `make fresh-check` runs: the README's commands on pristine minimal Debian 12 and Debian
# 13 roots, as a new user would run them.
#   fresh-check.sh [--release 12|13]... [--test-only] [TARGET...]
# Each release's root is made once with debootstrap (minbase plus git, make and
# ca-certificates) and kept as a tarball in the user's cache; every check unpacks a fresh copy,
# clones the current commit into it, runs `make test`, `make test ARCH=x86` and `make run`
# there with no DISPLAY (with --test-only: `make test` alone), then `make TARGET` for each
# TARGET, and copies the screenshot out. Without --release: both releases, one after the other.
# Needs root (chroot and mounts).
set -euo pipefail
# shellcheck source=scripts/preamble.sh
. "$(dirname "$0")/preamble.sh"
cache=${XDG_CACHE_HOME:-$HOME/.cache}/velmora

# Under sudo, what this writes into the user's build folder stays the user's: a build folder
# owned by root would break their next make test.
give_back() {
    [ -n "${SUDO_UID:-}" ] || return 0
    chown "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$@"
}
# The mount points at or under a folder. /proc/mounts writes a space as \040 (and a backslash
# as \134): undone here, so that a folder with a space in its path is still found.
mounts_under() {
    local mp
    while read -r _ mp _; do
        mp=$(printf '%b' "${mp//\\/\\0}")
        case $mp in "$1" | "$1"/*) printf '%s\n' "$mp" ;; esac
    done </proc/mounts
}
# Removes a folder unless something is still mounted under it (a bound /dev, say): then it
# unmounts that first, and leaves the folder when it cannot.
remove_unmounted() {
    local m
    while read -r m; do
        [ -z "$m" ] || umount "$m" 2>/dev/null || umount -l "$m" || say "could not unmount $m"
    done < <(mounts_under "$1" | sort -r)
    if [ -z "$(mounts_under "$1")" ]; then rm -rf "$1"; else say "left $1: something is still mounted under it"; fi
}

releases=()
test_only=0
while [ $# -gt 0 ]; do
    case $1 in
        --release) releases+=("${2:-}"); shift ;;
        --test-only) test_only=1 ;;
        *) break ;;
    esac
    shift
done
[ ${#releases[@]} -gt 0 ] || releases=(12 13)
codename() {
    case $1 in
        12) echo bookworm ;;
        13) echo trixie ;;
        *) die "no Debian release '$1': use 12 or 13" ;;
    esac
}
for r in "${releases[@]}"; do codename "$r" >/dev/null; done

[ "$(id -u)" -eq 0 ] || die "needs root, for debootstrap, chroot and mounts: run it as root or with sudo"
if ! command -v debootstrap >/dev/null; then
    say "installing debootstrap"
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null; } ||
        die "debootstrap is missing and could not be installed: apt-get install debootstrap"
fi
# This machine's own release, whose name its apt sources carry.
host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$host_suite" ] || die "this machine's /etc/os-release names no release"

# The Debian mirrors this machine's own apt uses, as "URI suite" pairs; no host is named here.
apt_sources() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        sed -n -E 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+)[[:space:]]+([^[:space:]]+).*/\2 \3/p' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
             { uris = ""; suites = ""; deb = 0
               for (i = 1; i <= NF; i++) {
                   if ($i ~ /^Types:.*(^|[ \t])deb([ \t]|$)/) deb = 1
                   if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
                   if ($i ~ /^Suites:/) { suites = $i; sub(/^Suites:[ \t]*/, "", suites) }
               }
               if (!deb) next
               n = split(uris, u, /[ \t]+/); m = split(suites, s, /[ \t]+/)
               for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b] }' "$f"
    done
}
# One release, in a subshell of its own: its trap unmounts and removes its machine.
check_release() (
    release=$1
    shift
    suite=$(codename "$release")
    tarball=$cache/debian$release-minbase.tar
    # The same mirrors for another release: this machine's suites with the release's name replaced.
    sources=$(apt_sources | awk -v h="$host_suite" -v s="$suite" \
        '$2 == h || index($2, h "-") == 1 { print $1, s substr($2, length(h) + 1) }' | sort -u)
    mirror=$(awk -v s="$suite" '$2 == s { print $1; exit }' <<<"$sources")
    [ -n "$mirror" ] || die "no Debian $host_suite mirror in this machine's apt sources to take Debian $release from"

    # One run at a time makes a release's root; another that wants it waits, then uses it.
    mkdir -p "$cache"
    exec 9>"$cache/debian$release-minbase.lock"
    flock 9 || die "could not lock $cache/debian$release-minbase.lock"
    if [ ! -s "$tarball" ]; then
        say "making a minimal Debian $release root from $mirror (once; kept in $cache)"
        stage=$(mktemp -d "$cache/stage.XXXXXX")
        # debootstrap mounts /proc and /sys in the root it makes; stopped early it leaves them.
        trap 'remove_unmounted "$stage"' EXIT
        debootstrap --variant=minbase --include=git,make,ca-certificates "$suite" "$stage/root" "$mirror" \
            >"$cache/debootstrap.log" 2>&1 || die "debootstrap failed; see $cache/debootstrap.log"
        # The new machine's apt reads the same mirrors as this one.
        rm -f "$stage/root/etc/apt/sources.list"
        while read -r uri s; do
            comps=main
            printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: %s\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n' \
                "$uri" "$s" "$comps"
        done <<<"$sources" >"$stage/root/etc/apt/sources.list.d/debian.sources"
        rm -rf "$stage/root/var/cache/apt/archives/"*.deb "$stage/root/var/lib/apt/lists/"*
        tar -C "$stage/root" -cf "$tarball.part" .
        mv "$tarball.part" "$tarball"
        remove_unmounted "$stage"
        trap - EXIT
    fi
    exec 9>&-

    work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-fresh.XXXXXX")
    machine=$work/root
    mounted=()
    # Every process whose root is the fresh machine.
    # shellcheck disable=SC2317  # called by the trap
    machine_pids() {
        local p
        for p in /proc/[0-9]*; do
            [ "$(readlink "$p/root" 2>/dev/null)" = "$machine" ] && echo "${p#/proc/}"
        done
        return 0
    }
    # shellcheck disable=SC2317  # called by the trap
    cleanup() {
        local i pids
        pids=$(machine_pids)
        if [ -n "$pids" ]; then
            # shellcheck disable=SC2086
            kill -TERM $pids 2>/dev/null || true
            sleep 1
            pids=$(machine_pids)
            # shellcheck disable=SC2086
            [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
            sleep 0.5
        fi
        for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
            umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || say "could not unmount ${mounted[i]}"
        done
        remove_unmounted "$work"
    }
    trap cleanup EXIT
    trap 'exit 130' INT TERM HUP

    mkdir -p "$machine"
    tar -C "$machine" -xf "$tarball"
    cp /etc/resolv.conf "$machine/etc/resolv.conf" 2>/dev/null || true
    mnt() {
        mount "$@"
        mounted+=("${*: -1}")
    }
    mnt -t proc proc "$machine/proc"
    mnt -t sysfs sys "$machine/sys"
    mnt --bind /dev "$machine/dev"
    mnt -t devpts -o newinstance,ptmxmode=0666 devpts "$machine/dev/pts"
    mnt -t tmpfs tmpfs "$machine/dev/shm"
    mnt -t tmpfs tmpfs "$machine/tmp"

    git clone -q --no-checkout "$root" "$machine/root/velmora"
    git -C "$machine/root/velmora" checkout -q "$commit"
    say "checking $commit on a fresh Debian $release (log: $build/fresh-check-$release.log)"

    if [ ! -d "$build" ]; then
        mkdir -p "$build"
        give_back "$build"
    fi
    log=$build/fresh-check-$release.log
    # In the background and waited for, so that an interrupt reaches the trap at once.
    in_machine() {
        chroot "$machine" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            LANG=C.UTF-8 TERM=dumb /bin/bash -c "cd /root/velmora && $1" &
        wait $!
    }
    : >"$log"
    give_back "$log"
    summaries=()
    commands=('make test')
    [ "$test_only" = 1 ] || commands+=('make test ARCH=x86')
    for cmd in "${commands[@]}"; do
        status=0
        echo "fresh-check: $cmd" >>"$log"
        start=$SECONDS
        in_machine "$cmd" >>"$log" 2>&1 || status=$?
        summary=$(grep -E '^make test: ' "$log" | tail -n 1 || true)
        if [ "$status" -ne 0 ]; then
            tail -n 40 "$log" >&2
            die "$cmd failed on a fresh Debian $release (${summary:-no summary}); see $log"
        fi
        summaries+=("$cmd ${summary#make test: } in $((SECONDS - start)) s")
    done
    line="fresh Debian $release: ${summaries[0]}"
    for summary in "${summaries[@]:1}"; do line="$line, $summary"; done
    if [ "$test_only" = 0 ]; then
        in_machine 'make run' >>"$log" 2>&1 || die "make run failed on a fresh Debian $release; see $log"
        cp "$machine/root/velmora/build/screenshot.png" "$build/fresh-screenshot-$release.png" ||
            die "make run left no screenshot on a fresh Debian $release; see $log"
        give_back "$build/fresh-screenshot-$release.png"
        line="$line, make run saved build/screenshot.png (copied to ${build#"$root"/}/fresh-screenshot-$release.png)"
    fi
    # Other targets to prove on the same machine (make fresh-check FRESH_EXTRA="bench screenshots").
    for target in "$@"; do
        in_machine "make $target" >>"$log" 2>&1 || die "make $target failed on a fresh Debian $release; see $log"
        line="$line, make $target passed"
    done
    echo "$line"
)

# One commit for every release, whatever the work tree does meanwhile.
commit=$(git -C "$root" rev-parse HEAD)
for release in "${releases[@]}"; do
    check_release "$release" "$@"
done
