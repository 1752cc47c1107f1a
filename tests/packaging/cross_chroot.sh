#!/bin/sh
# SPDX-License-Identifier: MIT
# Cross-builds the Debian source package for arm64 as Debian cross-builds a package: in the minimal
# bookworm chroot of chroot_tarball.sh, entered by sbuild in its unshare mode with --host=arm64, which
# adds the cross compilers and arm64's libraries to it, and with the nocheck profile, since the tests
# cannot run an arm64 program there. The .deb it gives must be of arm64, depend on arm64's own libraries
# (dpkg-shlibdeps finds them through multiarch), pass lintian as the host's package does, and hold the
# files of the host's package in DEBIAN_DIR with their modes and owners.
# Usage: tests/packaging/cross_chroot.sh DEBIAN_DIR OUTPUT_DIR
#   DEBIAN_DIR  what debian_package.sh made: the source package and the host's .deb
#   OUTPUT_DIR  holds the chroot's tarball, made there if it is missing, and gets the build in cross-arm64
set -eu
tests=$(realpath "$(dirname "$0")")
debian=$(realpath "$1")
output=$(realpath -m "$2")

fail() {
    echo "cross_chroot: $*" >&2
    exit 1
}

dsc=$(find "$debian" -maxdepth 1 -name 'shell-game_*.dsc')
host_deb=$(find "$debian" -maxdepth 1 -name 'shell-game_*.deb')
{ [ -f "$dsc" ] && [ -f "$host_deb" ]; } || fail "no source package and .deb in $debian (run debian_package.sh first)"
tarball=$(sh "$tests/chroot_tarball.sh" "$output") || fail "no chroot tarball"

build=$output/cross-arm64
rm -rf "$build"
mkdir -p "$build" || fail "cannot make $build"
(cd "$build" && DEB_BUILD_OPTIONS=nocheck sbuild --chroot-mode=unshare --chroot="$tarball" --dist=bookworm \
    --host=arm64 --profiles=cross,nocheck --jobs="$(nproc)" --no-run-lintian --no-run-piuparts \
    --no-run-autopkgtest --no-source --nolog "$dsc" >build.log 2>&1) ||
    fail "sbuild --host=arm64 failed: $(tail -n 40 "$build/build.log")"
deb=$(find "$build" -maxdepth 1 -name 'shell-game_*_arm64.deb')
[ -f "$deb" ] || fail "sbuild --host=arm64 made no arm64 package"

[ "$(dpkg-deb -f "$deb" Architecture)" = arm64 ] || fail "$deb is not of architecture arm64"
depends=$(dpkg-deb -f "$deb" Depends)
# The same packages as the host's, each of its own machine, whatever versions their symbols ask for.
names() { dpkg-deb -f "$1" Depends | sed 's/ ([^)]*)//g'; }
[ "$(names "$deb")" = "$(names "$host_deb")" ] ||
    fail "$deb depends on other packages than $host_deb: $depends"
lintian --pedantic --display-info --fail-on error,warning "$deb" || fail "lintian finds an error or a warning in $deb"
files() { dpkg-deb -c "$1" | awk '{ print $1, $2, $6 }'; }
{ files "$host_deb" >"$build/host.files" && files "$deb" >"$build/cross.files"; } || fail "cannot list the packages"
diff "$build/host.files" "$build/cross.files" || fail "$deb holds other files than $host_deb"
echo "cross_chroot: sbuild --host=arm64 in a clean bookworm chroot gave $(basename "$deb"), Depends: $depends"
