#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the release tarball in two fresh clones of the repository's HEAD, under different umasks: the two
# must be the same byte for byte, and hold exactly the files that git tracks, under shell-game-VERSION/.
# (The Debian and RPM builds build it and run its tests from an unpacked copy, which has no .git.)
set -eu
repo=$(git rev-parse --show-toplevel)

fail() {
    echo "release_tarball: $*" >&2
    exit 1
}

clones=$(mktemp -d)
trap 'rm -rf "$clones"' EXIT
for mask in 022 002; do
    clone=$clones/umask-$mask
    git clone --quiet "$repo" "$clone" || fail "could not clone $repo"
    (cd "$clone" && umask $mask && sh packaging/release_tarball.sh "$clones/tarball-$mask" >/dev/null) ||
        fail "no tarball under umask $mask"
done
tarball=$(cd "$clones/tarball-022" && echo shell-game-*.tar.gz)
cmp "$clones/tarball-022/$tarball" "$clones/tarball-002/$tarball" || fail "$tarball differs between the two clones"
echo "$tarball: $(sha256sum <"$clones/tarball-022/$tarball")"

folder=${tarball%.tar.gz}
tar -tzf "$clones/tarball-022/$tarball" | grep -v '/$' | sort >"$clones/held" || fail "cannot list $tarball"
git -C "$repo" ls-files | sed "s|^|$folder/|" | sort >"$clones/tracked"
diff "$clones/tracked" "$clones/held" || fail "$tarball does not hold exactly the tracked files"
