#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the game as Fedora builds it, from the release tarball with its RPM recipe and rpmbuild (with
# tests/packaging/rpm_macros for what Debian's rpm lacks of Fedora's), runs rpmlint on the packages with Fedora's
# settings (no error; the warnings left, and why, are in README.md's Packaging section), and installs the
# package into a scratch root to check its files, their modes and the installed tree. A CPack RPM in
# CPACK_BUILD_DIR, where given, must hold the same files but for its notices.
# Usage: tests/packaging/rpm_package.sh OUTPUT_DIR [CPACK_BUILD_DIR]
set -eu
tests=$(realpath "$(dirname "$0")")
output=$(realpath -m "$1")
cpack_build=${2:+$(realpath "$2")}

fail() {
    echo "rpm_package: $*" >&2
    exit 1
}

rm -rf "$output"
tarball=$(sh "$tests/../../packaging/release_tarball.sh" "$output") || fail "no release tarball"
log=$output/build.log
contact=$(sed -n 's/^Maintainer: //p' "$tests/../../debian/control")
rpmbuild --load "$tests/rpm_macros" --define "_topdir $output/rpmbuild" --define "packager $contact" --nodeps \
    -ta "$tarball" >"$log" 2>&1 || fail "rpmbuild failed: $(tail -n 40 "$log")"
rpm=$(find "$output/rpmbuild/RPMS" -name 'shell-game-[0-9]*.rpm')
srpm=$(find "$output/rpmbuild/SRPMS" -name 'shell-game-[0-9]*.src.rpm')
{ [ -f "$rpm" ] && [ -f "$srpm" ]; } || fail "rpmbuild made no package"
# Fedora's flags stand as they are given: the project's own fortify level is not added over them.
! grep -q -- '-D_FORTIFY_SOURCE=2' "$log" || fail "the build adds its own fortify level over Fedora's"
grep -q -- '-D_FORTIFY_SOURCE=3 .*-c .*/shell_game/main.cpp' "$log" || fail "the program is built without Fedora's flags"

rpmlint -c "$tests/rpmlint.toml" "$rpm" "$srpm" || fail "rpmlint finds an error"

# Every file with its mode, the folders that the package owns among them.
files() { rpm -qp --queryformat '[%{FILEMODES:perms} %{FILENAMES}\n]' "$1" | grep -v ' /usr/lib/.build-id'; }
app=io.github.shell_game.shellgame
expected="-rwxr-xr-x /usr/bin/shell_game
drwxr-xr-x /usr/libexec/shell_game
-rwxr-xr-x /usr/libexec/shell_game/in_window
-rw-r--r-- /usr/share/applications/$app.desktop
-rw-r--r-- /usr/share/icons/hicolor/128x128/apps/$app.png
-rw-r--r-- /usr/share/icons/hicolor/64x64/apps/$app.png
-rw-r--r-- /usr/share/icons/hicolor/scalable/apps/$app.svg
-rw-r--r-- /usr/share/man/man6/shell_game.6.gz
-rw-r--r-- /usr/share/man/ru/man6/shell_game.6.gz
-rw-r--r-- /usr/share/metainfo/$app.metainfo.xml"
notices="drwxr-xr-x /usr/share/doc/shell-game
-rw-r--r-- /usr/share/doc/shell-game/NEWS.md
-rw-r--r-- /usr/share/doc/shell-game/README.md
drwxr-xr-x /usr/share/licenses/shell-game
-rw-r--r-- /usr/share/licenses/shell-game/LICENSE"
listed=$(files "$rpm")
[ "$listed" = "$(printf '%s\n%s\n' "$expected" "$notices" | sort -k 2)" ] ||
    fail "$rpm holds other files or modes: $listed"
if [ -n "$cpack_build" ]; then
    cpack_rpm=$(find "$cpack_build" -maxdepth 1 -name 'shell-game-[0-9]*.rpm')
    [ -f "$cpack_rpm" ] || fail "$cpack_build holds no RPM"
    listed=$(files "$cpack_rpm" | grep -v ' /usr/share/doc/')
    [ "$listed" = "$expected" ] || fail "$cpack_rpm holds other files or modes: $listed"
fi

root=$output/root
rpm --root "$root" --initdb || fail "cannot make an RPM database in $root"
# Without the build-id links, which only debuggers follow, the tree is as any install leaves it.
rpm --root "$root" -i --nodeps --excludepath /usr/lib/.build-id "$rpm" || fail "cannot install $rpm into $root"
[ "$(rpm --root "$root" -q shell-game)" = "$(basename "$rpm" .rpm)" ] || fail "$rpm is not installed in $root"
sh "$tests/installed_files.sh" "$root" /usr "$root/usr/bin/shell_game" || fail "the installed tree is not as installed"
sh "$tests/software_centre.sh" "$root" /usr || fail "the listing for software centres does not hold"
