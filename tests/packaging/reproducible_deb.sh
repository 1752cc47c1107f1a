#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian package from two fresh clones of the repository's HEAD, under different umasks and
# with SOURCE_DATE_EPOCH at the commit's time: the two packages must be the same byte for byte.
set -eu
repo=$(git rev-parse --show-toplevel)

fail() {
    echo "reproducible_deb: $*" >&2
    exit 1
}

clones=$(mktemp -d)
trap 'rm -rf "$clones"' EXIT
SOURCE_DATE_EPOCH=$(git -C "$repo" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
for mask in 022 002; do
    clone=$clones/umask-$mask
    git clone --quiet "$repo" "$clone" || fail "could not clone $repo"
    (cd "$clone" && umask $mask && cmake --workflow --preset deb >"$clones/umask-$mask.log" 2>&1) ||
        fail "the package did not build under umask $mask: $(tail -n 20 "$clones/umask-$mask.log")"
done
package=$(cat "$clones/umask-022/build/deb/package_file_name")
cmp "$clones/umask-022/build/deb/$package" "$clones/umask-002/build/deb/$package" ||
    fail "$package differs between the two builds"
