#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks that everything naming the release names the one that CMakeLists.txt gives: the files kept by
# hand (NEWS.md, debian/changelog, the RPM recipe), those made from templates in BUILD_DIR (the manual
# pages, the listing with NEWS.md's notes, the CPack changelog) and the Windows texts' templates.
# Usage: tests/lint/release.sh SOURCE_DIR BUILD_DIR VERSION DATE
set -eu
source=$1
build=$2
version=$3
date=$4

fail() {
    echo "release: $*" >&2
    exit 1
}

# The day of a changelog's time stamp, as YYYY-MM-DD.
day_of() { date -u -d "$1" +%F 2>/dev/null || echo "not a date: $1"; }

newest=$(grep -m 1 '^## ' "$source/NEWS.md")
[ "$newest" = "## $version ($date)" ] || fail "NEWS.md's newest entry is $newest, not $version ($date)"

changelog=$source/debian/changelog
[ "$(head -n 1 "$changelog")" = "shell-game ($version-1) unstable; urgency=medium" ] ||
    fail "debian/changelog's newest entry is not for $version-1: $(head -n 1 "$changelog")"
stamp=$(sed -n '/^ -- /{s/^ -- .*>  //p;q}' "$changelog")
[ "$(day_of "$stamp")" = "$date" ] || fail "debian/changelog's newest entry is of $stamp, not $date"

recipe=$source/shell-game.spec
[ "$(sed -n 's/^Version: *//p' "$recipe")" = "$version" ] || fail "the RPM recipe gives another Version"
entry=$(sed -n '/^%changelog/{n;p;q}' "$recipe")
case $entry in
"* "*" - $version-1") ;;
*) fail "the RPM recipe's newest changelog entry is not for $version-1: $entry" ;;
esac
stamp=$(echo "$entry" | cut -d ' ' -f 2-5)
[ "$(day_of "$stamp")" = "$date" ] || fail "the RPM recipe's newest changelog entry is of $stamp, not $date"

for page in shell_game.6 shell_game.ru.6; do
    grep -q "^\.TH SHELL_GAME 6 $date \"shell_game $version\" " "$build/$page" ||
        fail "$page names another release: $(grep '^\.TH' "$build/$page")"
done

metainfo=$build/io.github.shell_game.shellgame.metainfo.xml
grep -q "<release version=\"$version\" date=\"$date\">" "$metainfo" || fail "the listing names another release"
awk '/^## / { entry++ } entry == 1 && sub(/^- /, "")' "$source/NEWS.md" | sed 's/&/\&amp;/g; s/</\&lt;/g' | while IFS= read -r note; do
    grep -qF "<li>$note</li>" "$metainfo" || fail "the listing's release lacks NEWS.md's note: $note"
done

[ "$(head -n 1 "$build/debian/changelog")" = "shell-game ($version) unstable; urgency=medium" ] ||
    fail "the CPack package's changelog is not for $version"
stamp=$(sed -n '/^ -- /{s/^ -- .*>  //p;q}' "$build/debian/changelog")
[ "$(date -u -d "$stamp" -R)" = "$stamp" ] || fail "the CPack package's changelog has a wrong weekday: $stamp"
[ "$(day_of "$stamp")" = "$date" ] || fail "the CPack package's changelog is of $stamp, not $date"

grep -q 'shell_game @PROJECT_VERSION@' "$source/packaging/windows/README.txt.in" ||
    fail "README.txt does not name the version from CMakeLists.txt"
grep -q '^FILEVERSION @PROJECT_VERSION_MAJOR@,@PROJECT_VERSION_MINOR@,@PROJECT_VERSION_PATCH@,0$' \
    "$source/packaging/windows/shell_game.rc.in" || fail "the version resource does not name the version from CMakeLists.txt"
