#!/usr/bin/env bash
# What `make fresh-check` runs: the README's two commands on a pristine minimal Debian 12,
# as a new user would run them. The root is made once with debootstrap (minbase plus git, make
# and ca-certificates) and kept as a tarball in the user's cache; every check unpacks a fresh
# copy, clones the current commit into it, runs `make test`, `make test ARCH=x86` and `make run`
# there with no DISPLAY, and copies the screenshot out. Needs root (chroot and mounts).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELMORA_BUILD:-$root/build}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/velmora
tarball=$cache/debian12-minbase.tar
suite=bookworm

say() { echo "fresh-check: $*" >&2; }
die() { say "$*"; exit 1; }

[ "$(id -u)" -eq 0 ] || die "needs root, for debootstrap, chroot and mounts: run it as root or with sudo"
command -v debootstrap >/dev/null || die "debootstrap is missing: apt-get install debootstrap"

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
sources=$(apt_sources | awk -v s="$suite" '$2 == s || index($2, s "-") == 1' | sort -u)
mirror=$(awk -v s="$suite" '$2 == s { print $1; exit }' <<<"$sources")
[ -n "$mirror" ] || die "no Debian $suite mirror in this machine's apt sources"

if [ ! -s "$tarball" ]; then
    say "making a minimal Debian 12 root from $mirror (once; kept in $cache)"
    mkdir -p "$cache"
    stage=$(mktemp -d "$cache/stage.XXXXXX")
    trap 'rm -rf "$stage"' EXIT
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
    rm -rf "$stage"
    trap - EXIT
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-fresh.XXXXXX")
machine=$work/root
mounted=()
# Every process whose root is the fresh machine.
machine_pids() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$machine" ] && echo "${p#/proc/}"
    done
    return 0
}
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
    if ! grep -q " $machine" /proc/mounts; then rm -rf "$work"; fi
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

commit=$(git -C "$root" rev-parse HEAD)
git clone -q --no-checkout "$root" "$machine/root/velmora"
git -C "$machine/root/velmora" checkout -q "$commit"
say "checking $commit on a fresh machine (log: $build/fresh-check.log)"

mkdir -p "$build"
log=$build/fresh-check.log
# In the background and waited for, so that an interrupt reaches the trap at once.
in_machine() {
    chroot "$machine" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        LANG=C.UTF-8 TERM=dumb /bin/bash -c "cd /root/velmora && $1" &
    wait $!
}
: >"$log"
summaries=()
for cmd in 'make test' 'make test ARCH=x86'; do
    status=0
    echo "fresh-check: $cmd" >>"$log"
    in_machine "$cmd" >>"$log" 2>&1 || status=$?
    summary=$(grep -E '^make test: ' "$log" | tail -n 1 || true)
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log" >&2
        die "$cmd failed on the fresh machine (${summary:-no summary}); see $log"
    fi
    summaries+=("$cmd ${summary#make test: }")
done
in_machine 'make run' >>"$log" 2>&1 || die "make run failed on the fresh machine; see $log"
cp "$machine/root/velmora/build/screenshot.png" "$build/fresh-screenshot.png" ||
    die "make run left no screenshot on the fresh machine; see $log"
# Other targets to prove on the same machine, named as arguments (make fresh-check
# FRESH_EXTRA="bench screenshots").
extra=""
for target in "$@"; do
    in_machine "make $target" >>"$log" 2>&1 || die "make $target failed on the fresh machine; see $log"
    extra="$extra, make $target passed"
done
echo "fresh machine: ${summaries[0]}, ${summaries[1]}, make run saved build/screenshot.png$extra (screenshot copied to ${build#"$root"/}/fresh-screenshot.png)"
