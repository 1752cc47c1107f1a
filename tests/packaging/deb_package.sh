#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the Debian package that the deb preset built in BUILD_DIR, as a packager and Debian's tools
# would: where it puts the game, its section and dependencies, lintian with no error or warning, the
# hardening of its program, and its unpacked tree as installed_files.sh and software_centre.sh check it.
# Usage: tests/packaging/deb_package.sh BUILD_DIR
set -eu
tests=$(dirname "$0")
build=$1

fail() {
    echo "deb_package: $*" >&2
    exit 1
}

[ -f "$build/package_file_name" ] || fail "$build holds no package"
deb=$build/$(cat "$build/package_file_name")
contents=$(dpkg-deb -c "$deb") || fail "dpkg-deb cannot read $deb"
for path in ./usr/games/shell_game ./usr/share/man/man6/shell_game.6.gz ./usr/share/man/ru/man6/shell_game.6.gz \
    ./usr/share/applications/io.github.shell_game.shellgame.desktop \
    ./usr/share/metainfo/io.github.shell_game.shellgame.metainfo.xml ./usr/share/doc/shell-game/copyright; do
    printf '%s\n' "$contents" | grep -q " $path\$" || fail "$deb lacks $path"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "$deb is not in the section games"
[ -n "$(dpkg-deb -f "$deb" Depends)" ] || fail "$deb has no dependencies"

# The info tags left have their reasons beside the packaging code.
lintian --pedantic --display-info --fail-on error,warning "$deb" || fail "lintian finds an error or a warning"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root" || fail "dpkg cannot unpack $deb"
# Control flow protection is left out: no program on Debian 12 has it, since its C library's start files
# lack the marking. Fortify is left out too, since every call that it could check is proved safe at
# compile time and so left unchecked (the reason is beside the hardening flags in CMakeLists.txt); that
# the program is built with it is checked in the build's own commands instead.
hardening-check --nofortify --nocfprotection "$root/usr/games/shell_game" || fail "the program is not hardened"
grep -q -- '-D_FORTIFY_SOURCE=2' "$build/build.ninja" || fail "the program is built without fortify"
sh "$tests/installed_files.sh" "$root" /usr "$build/shell_game" || fail "the unpacked tree is not as installed"
sh "$tests/software_centre.sh" "$root" /usr || fail "the listing for software centres does not hold"
