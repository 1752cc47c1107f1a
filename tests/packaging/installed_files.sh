#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks an installed tree of the game: ROOT is where it was unpacked, PREFIX where it believes it
# lives (/usr for the Debian package), BUILT the program as it was built. The manual pages must render
# without a warning, the desktop entry must validate and name the launcher and an installed icon, the
# launcher must start the program and show what the built program shows up to the menu choice 2, and the
# notices and the changelog must be there for this version.
# Usage: tests/packaging/installed_files.sh ROOT PREFIX BUILT
set -eu
root=$1
prefix=$2
built=$3
app_id=io.github.shell_game.shellgame

fail() {
    echo "installed_files: $*" >&2
    exit 1
}

# Folders 0755, files 0644 or 0755, whatever the umask of whoever installed them.
odd_modes=$(find "$root$prefix" -mindepth 1 \( -type d ! -perm 0755 \) -o \
    \( -type f ! -perm 0644 ! -perm 0755 \) -o \( ! -type d ! -type f \))
[ -z "$odd_modes" ] || fail "installed with odd modes or types: $odd_modes"

# The one file of a manual page, whether gzipped or not.
manual() {
    for page in "$root$prefix/share/man/$1/shell_game.6" "$root$prefix/share/man/$1/shell_game.6.gz"; do
        if [ -f "$page" ]; then
            echo "$page"
            return
        fi
    done
    fail "no manual page in share/man/$1"
}

for page in "$(manual man6)" "$(manual ru/man6)"; do
    warnings=$(gzip -dcf "$page" | groff -man -ww -z -Tutf8 -k 2>&1) || fail "groff failed on $page"
    [ -z "$warnings" ] || fail "groff warns on $page: $warnings"
    mandoc -T lint -W warning "$page" || fail "mandoc warns on $page"
done

entry=$root$prefix/share/applications/$app_id.desktop
[ -f "$entry" ] || fail "no $app_id.desktop in share/applications"
warnings=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed: $warnings"
[ -z "$warnings" ] || fail "desktop-file-validate warns: $warnings"

# The scalable icon, and PNGs of the sizes their folders name: the width and height in a PNG's header.
icon=$(sed -n 's/^Icon=//p' "$entry")
icons=$root$prefix/share/icons/hicolor
grep -q '<svg' "$icons/scalable/apps/$icon.svg" || fail "no scalable icon $icon.svg"
for size in 64 128; do
    png=$icons/${size}x$size/apps/$icon.png
    [ -f "$png" ] || fail "no ${size}x$size icon $icon.png"
    dimensions=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' \n' '  ')
    [ "$dimensions" = " 0 0 0 $size 0 0 0 $size " ] || fail "$png is not $size by $size:$dimensions"
done

launcher=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$root$launcher" ] || fail "the desktop entry runs $launcher, which was not installed"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '2\n' | LC_ALL=C.UTF-8 "$root$launcher" >"$work/screen" 2>"$work/errors" ||
    fail "$launcher left with status $? at the menu choice 2"
[ ! -s "$work/errors" ] || fail "$launcher reported: $(cat "$work/errors")"
printf '2\n' | LC_ALL=C.UTF-8 "$built" | cmp -s - "$work/screen" ||
    fail "$launcher showed another start-up screen than $built: $(cat "$work/screen")"

# The licence's notice, which names the runtime library exception where the C++ runtime is linked in, and
# the changelog's newest entry for the version that the listing gives: the project's own, or the one
# that Debian's tools write with a Debian revision. A build for another distribution installs neither.
docs=$root$prefix/share/doc/shell-game
[ -f "$docs/copyright" ] || exit 0
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$docs/copyright" ||
    fail "no machine-readable copyright in share/doc/shell-game"
grep -qx 'License: Expat' "$docs/copyright" || fail "the copyright gives no text of the Expat (MIT) licence"
exception='License: GPL-3+ with GCC-exception-3.1 exception'
program=$(find "$root$prefix" -type f -name shell_game)
if readelf -d "$program" | grep -q 'NEEDED.*libstdc++'; then
    ! grep -qx "$exception" "$docs/copyright" || fail "the copyright names the runtime exception for a shared runtime"
else
    grep -qx "$exception" "$docs/copyright" || fail "the copyright gives no text of the runtime exception"
fi
listed=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root$prefix/share/metainfo/$app_id.metainfo.xml")
changelog=$docs/changelog.gz
[ -f "$changelog" ] || changelog=$docs/changelog.Debian.gz
newest=$(gzip -dc "$changelog" | head -n 1) || fail "no changelog in share/doc/shell-game"
case $newest in
"shell-game ($listed) unstable; urgency=medium" | "shell-game ($listed-"[1-9]*") unstable; urgency=medium") ;;
*) fail "the changelog's newest entry is not for version $listed: $newest" ;;
esac
