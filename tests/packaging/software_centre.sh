#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the game's listing for software centres in an installed tree: ROOT is where it was unpacked,
# PREFIX where it believes it lives. The metainfo must pass both validators strictly (AppStream's, which
# Debian uses, and appstream-glib's, which Fedora documents), and a catalog composed from the tree must
# list the game with its icons.
set -eu

fail() {
    echo "software_centre: $*" >&2
    exit 1
}

root=$1
prefix=$2
# The tree's one listing, named for the game's ID.
set -- "$root$prefix"/share/metainfo/*.metainfo.xml
[ "$#" -eq 1 ] && [ -f "$1" ] || fail "no single listing in share/metainfo: $*"
metainfo=$1
app_id=$(basename "$metainfo" .metainfo.xml)
report=$(appstreamcli validate --strict --pedantic --no-net "$metainfo" 2>&1) || fail "the metainfo does not validate: $report"
report=$(appstream-util validate --nonet "$metainfo" 2>&1) || fail "appstream-util does not validate the metainfo: $report"

catalog=$(mktemp -d)
trap 'rm -rf "$catalog"' EXIT
report=$(appstreamcli compose --no-net --prefix="$prefix" --result-root="$catalog" --origin=shell-game "$root" 2>&1) ||
    fail "compose failed: $report"
# A component that compose has doubts about is left out of the catalog and described in a hints file.
hints=$(find "$catalog" -name '*hints*' -type f -exec gzip -dcf {} +)
[ -z "$hints" ] || fail "compose left hints: $hints"
listing=$(gzip -dc "$catalog$prefix/share/swcatalog/xml/shell-game.xml.gz") || fail "compose wrote no catalog"
echo "$listing" | grep -q "<id>$app_id</id>" || fail "the catalog does not list $app_id: $listing"
for size in 64 128; do
    echo "$listing" | grep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">$app_id.png</icon>" ||
        fail "the catalog lists no ${size}x$size icon: $listing"
    [ -f "$catalog$prefix/share/swcatalog/icons/shell-game/${size}x$size/$app_id.png" ] ||
        fail "compose made no ${size}x$size icon"
done
