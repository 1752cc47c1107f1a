#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the release tarball shell-game-VERSION.tar.gz in OUTPUT_DIR (build/release by default): the files
# that git tracks at HEAD under shell-game-VERSION/, each with the last commit's time, the time that
# SOURCE_DATE_EPOCH gives the builds, and gzipped without a name or time of its own, so that every clone
# of the same commit makes it byte for byte the same. VERSION is the one that CMakeLists.txt gives.
# Usage: packaging/release_tarball.sh [OUTPUT_DIR]
set -eu
cd "$(dirname "$0")/.."
output=${1:-build/release}

fail() {
    echo "release_tarball: $*" >&2
    exit 1
}

version=$(sed -n 's/^project(shell_game VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "CMakeLists.txt gives no version"
git update-index -q --refresh || :
git diff-index --quiet HEAD -- || fail "the tracked files differ from HEAD: commit them first"
mkdir -p "$output" || fail "cannot make $output"
tar=$output/shell-game-$version.tar
git archive --format=tar --prefix="shell-game-$version/" -o "$tar" HEAD || fail "git archive failed"
gzip -9nf "$tar" || fail "cannot gzip $tar"
echo "$tar.gz"
