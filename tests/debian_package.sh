#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the game as Debian builds it, from the release tarball with debian/ and dpkg-buildpackage, and
# checks the result as Debian does: lintian on the source and binary packages (no error and no warning),
# blhc on the build log (nothing), and autopkgtest on the built package with the null runner, which
# installs it on this machine (and removes it again where it was not installed before).
# Usage: tests/debian_package.sh OUTPUT_DIR (which gets the tarball, the packages and the build log)
set -eu
output=$(realpath -m "$1")

fail() {
    echo "debian_package: $*" >&2
    exit 1
}

rm -rf "$output"
tarball=$(sh "$(dirname "$0")/../cmake/release_tarball.sh" "$output") || fail "no release tarball"
name=$(basename "$tarball" .tar.gz)
version=${name#shell-game-}
cp "$tarball" "$output/shell-game_$version.orig.tar.gz" || fail "cannot copy the tarball"
tar -xzf "$tarball" -C "$output" || fail "cannot unpack $tarball"
source=$output/$name
cd "$source"

# What debian/control asks to build with, where it is missing.
if ! dpkg-checkbuilddeps; then
    DEBIAN_FRONTEND=noninteractive apt-get build-dep -y ./ || fail "cannot install the build dependencies"
fi
log=$output/build.log
dpkg-buildpackage -us -uc >"$log" 2>&1 || fail "dpkg-buildpackage failed: $(tail -n 40 "$log")"
changes=$(find "$output" -maxdepth 1 -name "shell-game_$version-*.changes")
[ -f "$changes" ] || fail "dpkg-buildpackage made no .changes"

# The info tags left, and their reasons, are in README.md's Packaging section.
lintian --pedantic --display-info --fail-on error,warning "$changes" || fail "lintian finds an error or a warning"
blhc --all "$log" || fail "blhc finds a build flag missing"

deb=$(find "$output" -maxdepth 1 -name "shell-game_$version-*.deb")
installed_before=$(dpkg-query -W -f='${Status}' shell-game 2>/dev/null || :)
status=0
autopkgtest --output-dir "$output/autopkgtest" "$deb" "$source" -- null || status=$?
case $installed_before in
*" installed") ;;
*) dpkg --purge shell-game >/dev/null || fail "cannot remove shell-game after its tests" ;;
esac
[ "$status" -eq 0 ] || fail "autopkgtest failed with status $status"
