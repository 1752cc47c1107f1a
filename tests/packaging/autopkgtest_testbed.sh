#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the package's autopkgtest tests (debian/tests) on the built .deb in a testbed of its own: a clean
# bookworm chroot entered by autopkgtest-virt-unshare, so that installing the package and what its
# tests depend on leaves this machine as it was.
# Usage: tests/packaging/autopkgtest_testbed.sh DEB DSC CHROOT_DIR
#   CHROOT_DIR holds the chroot's tarball, made by chroot_tarball.sh where it is not there, and gets the
#   tests' output in autopkgtest/
set -eu
tests=$(realpath "$(dirname "$0")")
deb=$(realpath "$1")
dsc=$(realpath "$2")
chroots=$(realpath -m "$3")

fail() {
    echo "autopkgtest_testbed: $*" >&2
    exit 1
}

{ [ -f "$deb" ] && [ -f "$dsc" ]; } || fail "no $deb or no $dsc"
tarball=$(sh "$tests/chroot_tarball.sh" "$chroots") || fail "no chroot tarball"
rm -rf "$chroots/autopkgtest"
log=$chroots/autopkgtest.log
status=0
# The tarball keeps no package lists.
autopkgtest --output-dir "$chroots/autopkgtest" --setup-commands="apt-get update" "$deb" "$dsc" -- unshare --release bookworm --tarball "$tarball" \
    >"$log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "autopkgtest failed with status $status: $(tail -n 40 "$log")"
cat "$chroots/autopkgtest/summary"
