#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the release into OUTPUT_DIR with packaging/release.sh, signed with a throwaway key made in a
# GnuPG home of its own, and checks it as a player would: the folder holds every download of the version
# and no other file, SHA256SUMS lists each of them but the signatures and sha256sum -c accepts it, the
# web page's zip holds the built page's folder, and gpgv, given that key alone as its keyring, accepts
# each signature and refuses it once a byte of the signed file is changed.
# Usage: tests/packaging/signed_release.sh OUTPUT_DIR
set -eu
repo=$(realpath "$(dirname "$0")/../..")
output=$(realpath -m "$1")

fail() {
    echo "signed_release: $*" >&2
    exit 1
}

version=$(sed -n 's/^project(shell_game VERSION \([0-9.]*\)$/\1/p' "$repo/CMakeLists.txt")
work=$(mktemp -d)
GNUPGHOME=$work/gnupg
export GNUPGHOME
trap 'gpgconf --kill gpg-agent 2>/dev/null; rm -rf "$work"' EXIT
mkdir -m 0700 "$GNUPGHOME" || fail "cannot make $GNUPGHOME"
gpg --batch --quiet --passphrase '' --quick-generate-key 'shell_game release check <release-check@example.invalid>' \
    ed25519 sign 1d || fail "gpg cannot make a key"
key=$(gpg --batch --quiet --with-colons --list-secret-keys | awk -F: '$1 == "fpr" { print $10; exit }')
[ -n "$key" ] || fail "gpg lists no key"
gpg --batch --quiet --export "$key" >"$work/key.gpg" || fail "gpg cannot export $key"

SHELL_GAME_SIGNING_KEY=$key sh "$repo/packaging/release.sh" "$output" >"$work/release.out" ||
    fail "packaging/release.sh failed"
tail -n 1 "$work/release.out" | grep -q "signed SHA256SUMS and shell-game-$version.tar.gz with $key\$" ||
    fail "packaging/release.sh does not say what it signed: $(tail -n 1 "$work/release.out")"

downloads="shell-game-$version.tar.gz
shell-game-$version-1.aarch64.rpm
shell-game-$version-1.x86_64.rpm
shell-game_${version}_amd64.deb
shell-game_${version}_arm64.deb
shell-game_${version}_armhf.deb
shell_game-$version-web.zip
shell_game-$version-windows-x86_64.exe
shell_game-$version-windows-x86_64.zip"
signatures="SHA256SUMS.asc
shell-game-$version.tar.gz.asc"
held=$(cd "$output" && ls -A | LC_ALL=C sort)
[ "$held" = "$(printf '%s\nSHA256SUMS\n%s\n' "$downloads" "$signatures" | LC_ALL=C sort)" ] ||
    fail "$output holds other files than the release's: $held"
[ "$(awk '{ print $2 }' "$output/SHA256SUMS")" = "$(printf '%s\n' "$downloads" | LC_ALL=C sort)" ] ||
    fail "SHA256SUMS lists other files than the downloads: $(cat "$output/SHA256SUMS")"
(cd "$output" && sha256sum --strict --quiet -c SHA256SUMS) || fail "sha256sum -c refuses SHA256SUMS"

# The page's zip unpacks into one folder that is the built page's, file for file.
unzip -q "$output/shell_game-$version-web.zip" -d "$work/page" || fail "cannot unzip the web page"
diff -r "$repo/build/web/page" "$work/page/shell_game-$version-web" || fail "the web page's zip is not the built page"

for signed in SHA256SUMS "shell-game-$version.tar.gz"; do
    gpgv --keyring "$work/key.gpg" "$output/$signed.asc" "$output/$signed" 2>"$work/gpgv.out" ||
        fail "gpgv refuses $signed.asc: $(cat "$work/gpgv.out")"
    grep -q 'Good signature' "$work/gpgv.out" || fail "gpgv finds no good signature in $signed.asc"
    # The middle byte of a copy, changed.
    cp "$output/$signed" "$work/changed" || fail "cannot copy $signed"
    size=$(wc -c <"$work/changed")
    byte=$(od -An -tu1 -j $((size / 2)) -N1 "$work/changed" | tr -d ' ')
    printf "\\$(printf '%03o' $(((byte + 1) % 256)))" |
        dd of="$work/changed" bs=1 seek=$((size / 2)) conv=notrunc status=none || fail "cannot change a byte of $signed"
    ! cmp -s "$work/changed" "$output/$signed" || fail "the copy of $signed is unchanged"
    ! gpgv --keyring "$work/key.gpg" "$output/$signed.asc" "$work/changed" 2>/dev/null ||
        fail "gpgv accepts $signed.asc for a changed $signed"
done
cat "$work/release.out"
echo "signed_release: sha256sum -c accepts SHA256SUMS; gpgv accepts both signatures with the throwaway key" \
    "alone, and refuses each for a changed byte"
