#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes every download of the version that CMakeLists.txt gives into OUTPUT_DIR (build/release by
# default), from a clone with no change to its tracked files: the release tarball; the .deb for amd64,
# arm64 and armhf; the RPM for x86_64 and aarch64; the Windows zip and installer; the web page as a zip;
# and SHA256SUMS of them all. Each package is built by its preset, in the preset's own build folder, with
# SOURCE_DATE_EPOCH at the last commit's time, so that two clones of one commit make the same folder.
# With SHELL_GAME_SIGNING_KEY naming a key of the user's GnuPG keyring (its fingerprint or id), SHA256SUMS
# and the tarball get detached signatures, SHA256SUMS.asc and shell-game-VERSION.tar.gz.asc; without it,
# nothing is signed, and the last line says so. The builds' logs go to OUTPUT_DIR-logs.
# Usage: packaging/release.sh [OUTPUT_DIR]
set -eu
cd "$(dirname "$0")/.."
output=$(realpath -m "${1:-build/release}")
logs=$output-logs

fail() {
    echo "release: $*" >&2
    exit 1
}

version=$(sed -n 's/^project(shell_game VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "CMakeLists.txt gives no version"
rm -rf "$output" "$logs"
mkdir -p "$output" "$logs" || fail "cannot make $output and $logs"
sh packaging/release_tarball.sh "$output" >/dev/null || fail "no release tarball"
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct) || fail "git gives no time of the last commit"
export SOURCE_DATE_EPOCH

# The page's folder is packed whole: made afresh, it holds no file that an older build left there.
rm -rf build/web/page
for preset in deb deb-arm64 deb-armhf rpm rpm-aarch64 windows web; do
    echo "release: the $preset preset"
    cmake --workflow --preset "$preset" >"$logs/$preset.log" 2>&1 ||
        fail "the $preset preset failed: $(tail -n 20 "$logs/$preset.log")"
done
for build in deb deb-arm64 deb-armhf; do
    cp "build/$build/$(cat "build/$build/package_file_name")" "$output" || fail "no package in build/$build"
done
for build in rpm rpm-aarch64; do
    rpm=$(find "build/$build" -maxdepth 1 -name "shell-game-$version-*.rpm")
    [ -f "$rpm" ] || fail "no RPM of $version in build/$build"
    cp "$rpm" "$output" || fail "cannot copy $rpm"
done
for name in package_file_name installer_file_name; do
    cp "build/windows/$(cat "build/windows/$name")" "$output" || fail "no Windows download in build/windows"
done

# The page's folder as it is, under one folder of the version's name, with the modes that a host needs
# and the commit's time; in the order of the names, without the owners and the times of the build
# machine that zip would add, and with its times in UTC, so that every clone packs the same bytes.
page=shell_game-$version-web
staged=$logs/$page
cp -R build/web/page "$staged" || fail "no web page in build/web/page"
find "$staged" -type d -exec chmod 0755 {} + && find "$staged" -type f -exec chmod 0644 {} + &&
    find "$staged" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} + ||
    fail "cannot set the modes and times of $staged"
(cd "$logs" && find "$page" -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "$output/$page.zip" -@) ||
    fail "cannot zip $staged"

# Every download but the signatures, in the order of their names.
(cd "$output" && export LC_ALL=C && sha256sum -- * >SHA256SUMS.partial && mv SHA256SUMS.partial SHA256SUMS) ||
    fail "cannot write SHA256SUMS"

if [ -n "${SHELL_GAME_SIGNING_KEY:-}" ]; then
    for file in SHA256SUMS "shell-game-$version.tar.gz"; do
        gpg --batch --yes --local-user "$SHELL_GAME_SIGNING_KEY" --armor --detach-sign \
            --output "$output/$file.asc" "$output/$file" || fail "gpg could not sign $file"
    done
    signed="signed SHA256SUMS and shell-game-$version.tar.gz with $SHELL_GAME_SIGNING_KEY"
else
    signed="signed nothing, as SHELL_GAME_SIGNING_KEY names no key"
fi
(cd "$output" && ls -l) || fail "cannot list $output"
echo "release: $output: $signed"
