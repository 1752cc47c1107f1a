#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the release again in a fresh clone of the repository's HEAD, under another umask, with its files
# older than the commit and with no key named: it must say that it signed nothing, and hold the same
# files as RELEASE_DIR (the release that this clone made of the same commit) but for the signatures, each
# the same byte for byte.
# Usage: tests/packaging/reproducible_release.sh RELEASE_DIR
set -eu
repo=$(git rev-parse --show-toplevel)
release=$(realpath "$1")

fail() {
    echo "reproducible_release: $*" >&2
    exit 1
}

[ -f "$release/SHA256SUMS" ] || fail "$release holds no release"
clone=$(mktemp -d)
trap 'rm -rf "$clone"' EXIT
git clone --quiet "$repo" "$clone" || fail "could not clone $repo"
# Its files a day older than the commit, as a maintainer's edits are: the downloads must have the
# commit's time whatever the times of the files they are made from.
commit_time=$(git -C "$clone" log -1 --format=%ct)
(cd "$clone" && git ls-files -z | xargs -0 touch --no-dereference --date="@$((commit_time - 86400))") ||
    fail "cannot set the times of the clone's files"
(cd "$clone" && umask 002 && env -u SHELL_GAME_SIGNING_KEY sh packaging/release.sh >"$clone/release.out" 2>&1) ||
    fail "the release failed in a fresh clone: $(tail -n 20 "$clone/release.out")"
tail -n 1 "$clone/release.out" | grep -q 'signed nothing' ||
    fail "the release with no key does not say that it signed nothing: $(tail -n 1 "$clone/release.out")"
again=$clone/build/release
[ "$(cd "$again" && ls -A)" = "$(cd "$release" && ls -A | grep -v '\.asc$')" ] ||
    fail "the fresh clone's release holds other files: $(ls -A "$again")"
# The downloads first, so that a difference names the one that differs.
for file in "$again"/*[!S] "$again/SHA256SUMS"; do
    cmp "$file" "$release/$(basename "$file")" || fail "$(basename "$file") differs between the two clones"
done
echo "reproducible_release: a fresh clone made the same $(ls "$again" | wc -l) files, and signed nothing"
