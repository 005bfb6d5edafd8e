#!/usr/bin/env bash
# The package on a fresh Debian bookworm machine, as a new sysop meets it: a
# minimal bookworm made with debootstrap in a scratch folder (a chroot with
# its own /proc, /dev and /tmp), a clean clone of this repository's HEAD,
# `scripts/package out` with the tests on (it installs its own build
# dependencies), `apt-get install ./out/zelvanor_*.deb`, `zelvanor DB0QAM`,
# the same build again by a normal user with the package installed, and
# `apt-get purge`. Needs root and the Debian mirror; where either is
# missing it says why and skips (exit 0).
#
#   tests/package/fresh_machine.sh [MIRROR]   (default: http://deb.debian.org/debian)
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
mirror=${1:-http://deb.debian.org/debian}
skip() { echo "SKIP: the fresh-machine package check: $*"; exit 0; }

[ "$(id -u)" -eq 0 ] || skip "it needs root (debootstrap and a chroot)"
git -C "$source_dir" rev-parse HEAD >/dev/null 2>&1 || skip "$source_dir is no git checkout to clone"
host=${mirror#*://}; host=${host%%/*}
timeout 20 bash -c "exec 3<>/dev/tcp/$host/80" 2>/dev/null || skip "no connection to the Debian mirror $host"
"$source_dir/scripts/install-deps" --only debootstrap || skip "debootstrap cannot be installed"

start=$SECONDS
work=$(mktemp -d)
root=$work/root
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null; done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
log=$work/debootstrap.log
if ! debootstrap --variant=minbase --include=ca-certificates,git bookworm "$root" "$mirror" >"$log" 2>&1; then
  tail -n 20 "$log"
  grep -qiE 'resolv|connect|download|Failed getting' "$log" && skip "debootstrap could not fetch bookworm from $mirror"
  echo "FAIL: debootstrap"; exit 1
fi
for fs in proc dev tmp; do
  case $fs in
    proc) mount -t proc proc "$root/proc" ;;
    dev) mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" ;;
    tmp) mount -t tmpfs tmpfs "$root/tmp" ;;
  esac && mounted+=("$root/$fs") || { echo "FAIL: mounting $fs in the chroot"; exit 1; }
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The clone comes from a bundle of HEAD, so the chroot sees nothing else of
# this machine.
git -C "$source_dir" bundle create "$root/tmp/zelvanor.bundle" HEAD >/dev/null 2>&1 ||
  { echo "FAIL: git bundle"; exit 1; }
echo "bookworm ready after $((SECONDS - start)) s"

jobs=${PACKAGE_JOBS:-$(nproc)}
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 PACKAGE_JOBS="$jobs" \
  bash -euo pipefail -c '
    fail() { echo "FAIL: $*"; exit 1; }
    # What a failed build shows: the lines of each failing test, then the end.
    failed_build() {
      grep -B 3 -A 12 -E ": Failure$|\*\*\*Failed|\(Failed\)" "$1" | head -n 150
      tail -n 30 "$1"
    }
    step() { echo "--- $* ($SECONDS s)"; }
    git -c advice.detachedHead=false clone -q /tmp/zelvanor.bundle /srv/zelvanor
    cd /srv/zelvanor
    step "scripts/package out, the tests on"
    scripts/package out > /tmp/package.log 2>&1 || { failed_build out/build.log; fail "scripts/package"; }
    grep -q "100% tests passed" out/build.log || fail "the build ran no tests"
    step "apt-get install ./out/zelvanor_*.deb"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./out/zelvanor_*_amd64.deb > /tmp/install.log 2>&1 ||
      { tail -n 30 /tmp/install.log; fail "apt-get install"; }
    answer=$(cd / && zelvanor DB0QAM) || fail "zelvanor DB0QAM: exit $?"
    grep -q "Station DB0QAM" <<<"$answer" || { echo "$answer"; fail "zelvanor DB0QAM did not answer"; }
    step "scripts/package again, by a normal user, with the package installed"
    useradd --create-home builder
    git -c advice.detachedHead=false clone -q /tmp/zelvanor.bundle /home/builder/zelvanor && chown -R builder: /home/builder/zelvanor
    runuser -u builder -- env HOME=/home/builder PACKAGE_JOBS="$PACKAGE_JOBS" /home/builder/zelvanor/scripts/package /home/builder/out \
      > /tmp/package.log 2>&1 || { failed_build /home/builder/out/build.log; fail "scripts/package with the package installed"; }
    grep -q "100% tests passed" /home/builder/out/build.log || fail "the second build ran no tests"
    step "apt-get purge zelvanor"
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q zelvanor > /tmp/install.log 2>&1 ||
      { tail -n 30 /tmp/install.log; fail "apt-get purge"; }
    for path in /usr/bin/zelvanor /var/lib/zelvanor /var/log/zelvanor /etc/zelvanor; do
      [ ! -e "$path" ] || fail "$path is left after purging"
    done
    step "done"
  ' || { echo "FAIL: the fresh-machine package check ($((SECONDS - start)) s)"; exit 1; }
echo "fresh bookworm: built with its tests, installed, answered, built again, purged in $((SECONDS - start)) s"
