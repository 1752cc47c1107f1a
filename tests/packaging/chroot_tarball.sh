#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes, unless it is there, a minimal bookworm chroot for building Debian packages (mmdebstrap's buildd
# variant, from the suites the host's bookworm takes its packages from) as OUTPUT_DIR/bookworm.tar.gz,
# and prints its path. The tarball is gzipped, as piuparts reads it.
# Usage: tests/packaging/chroot_tarball.sh OUTPUT_DIR
set -eu
tarball=$(realpath -m "$1")/bookworm.tar.gz

fail() {
    echo "chroot_tarball: $*" >&2
    exit 1
}

mkdir -p "$(dirname "$tarball")" || fail "cannot make $(dirname "$tarball")"
if [ ! -f "$tarball" ]; then
    partial=${tarball%.tar.gz}.partial.tar.gz
    mirror=http://deb.debian.org
    # dpkg in the chroot neither syncs each file nor installs manual pages, whose index man-db would
    # rebuild at every install: the builds and tests there need neither.
    mmdebstrap --quiet --variant=buildd --mode=unshare --dpkgopt=force-unsafe-io \
        --dpkgopt='path-exclude=/usr/share/man/*' bookworm "$partial" \
        "deb $mirror/debian bookworm main" "deb $mirror/debian bookworm-updates main" \
        "deb $mirror/debian-security bookworm-security main" >&2 || fail "mmdebstrap failed"
    mv "$partial" "$tarball" || fail "cannot move $partial"
fi
echo "$tarball"
