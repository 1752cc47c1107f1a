#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the built .deb into a clean bookworm chroot, removes and purges it again, and checks with
# piuparts that nothing of it is left behind and that no file it holds is another package's.
# Usage: tests/packaging/piuparts.sh DEB CHROOT_DIR (as root, which piuparts needs)
#   CHROOT_DIR holds the chroot's tarball, made by chroot_tarball.sh where it is not there
set -eu
tests=$(realpath "$(dirname "$0")")
deb=$(realpath "$1")
chroots=$(realpath -m "$2")

fail() {
    echo "piuparts: $*" >&2
    exit 1
}

[ -f "$deb" ] || fail "no $deb"
[ "$(id -u)" -eq 0 ] || fail "piuparts needs root"
tarball=$(sh "$tests/chroot_tarball.sh" "$chroots") || fail "no chroot tarball"
log=$chroots/piuparts.log
rm -f "$log"
mirror=http://deb.debian.org
piuparts --basetgz="$tarball" --distribution=bookworm --mirror="$mirror/debian main" \
    --extra-repo="deb $mirror/debian bookworm-updates main" \
    --extra-repo="deb $mirror/debian-security bookworm-security main" \
    --log-file="$log" "$deb" >/dev/null 2>&1 || fail "piuparts failed: $(tail -n 40 "$log")"
grep "PASS: All tests." "$log" || fail "piuparts did not pass every test: $(tail -n 40 "$log")"
