#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the game as Debian builds it, from the release tarball with debian/ and dpkg-buildpackage, and
# checks the result as Debian does: lintian on the source and binary packages (no error and no warning)
# and blhc on the build log (nothing). Its unpacked tree is checked as installed_files.sh and
# software_centre.sh check one, and the CPack .deb in CPACK_BUILD_DIR, where given, must hold the same
# files but for its notices. The builds in a clean chroot, piuparts, autopkgtest and reprotest take the
# source package and the .deb from OUTPUT_DIR.
# Usage: tests/packaging/debian_package.sh OUTPUT_DIR [CPACK_BUILD_DIR]
#   OUTPUT_DIR gets the tarball, the packages and the build log
set -eu
tests=$(realpath "$(dirname "$0")")
output=$(realpath -m "$1")
cpack_build=${2:+$(realpath "$2")}

fail() {
    echo "debian_package: $*" >&2
    exit 1
}

rm -rf "$output"
tarball=$(sh "$tests/../../packaging/release_tarball.sh" "$output") || fail "no release tarball"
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
dpkg -x "$deb" "$output/root" || fail "cannot unpack $deb"
sh "$tests/installed_files.sh" "$output/root" /usr "$output/root/usr/games/shell_game" || fail "the unpacked tree is not as installed"
sh "$tests/software_centre.sh" "$output/root" /usr || fail "the listing for software centres does not hold"
# Each file and folder with its mode, but for the root and the notices, which debhelper writes.
files() { dpkg-deb -c "$1" | awk '{ print $1, $6 }' | grep -v -e ' ./$' -e ' ./usr/share/doc/' -e ' ./usr/share/lintian/'; }
if [ -n "$cpack_build" ]; then
    cpack_deb=$cpack_build/$(cat "$cpack_build/package_file_name")
    { files "$deb" >"$output/debian.files" && files "$cpack_deb" >"$output/cpack.files"; } || fail "cannot list the packages"
    diff "$output/debian.files" "$output/cpack.files" || fail "$deb and $cpack_deb hold different files"
fi
