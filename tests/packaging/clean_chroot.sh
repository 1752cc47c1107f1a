#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian source package as Debian's build daemons do: in a minimal bookworm chroot that holds
# only build-essential and what Build-Depends names, made with mmdebstrap into a tarball and entered by
# sbuild in its unshare mode, once with the tests and once with the nocheck profile. Both builds must
# give the same .deb, byte for byte, as the host's build beside the source package, which shows that
# Build-Depends are complete and that the tests change nothing of the package.
# Usage: tests/packaging/clean_chroot.sh DEBIAN_DIR OUTPUT_DIR
#   DEBIAN_DIR  what debian_package.sh made: the source package and the host's .deb
#   OUTPUT_DIR  gets the chroot's tarball (made once, then used again by the later checks) and the builds
set -eu
tests=$(realpath "$(dirname "$0")")
debian=$(realpath "$1")
output=$(realpath -m "$2")

fail() {
    echo "clean_chroot: $*" >&2
    exit 1
}

# The user's namespace maps the chroot's users to a range of ids of the user's own.
user=$(id -un)
for file in /etc/subuid /etc/subgid; do
    grep -q "^$user:" "$file" 2>/dev/null ||
        fail "no subordinate id range for $user in $file, which the unshare mode needs (add a line such as $user:100000:65536)"
done
command -v newuidmap >/dev/null || fail "no newuidmap, which the unshare mode needs (Debian: uidmap)"

dsc=$(find "$debian" -maxdepth 1 -name 'shell-game_*.dsc')
host_deb=$(find "$debian" -maxdepth 1 -name 'shell-game_*.deb')
{ [ -f "$dsc" ] && [ -f "$host_deb" ]; } || fail "no source package and .deb in $debian (run debian_package.sh first)"

mkdir -p "$output" || fail "cannot make $output"
tarball=$(sh "$tests/chroot_tarball.sh" "$output") || fail "no chroot tarball"

# Each build in a folder of its own, with its log; the .deb it made must be the host's. The two run side
# by side, as each waits much of its time on dpkg setting up the chroot.
build() {
    name=$1
    shift
    rm -rf "${output:?}/$name"
    mkdir "$output/$name" || fail "cannot make $output/$name"
    (cd "$output/$name" && "$@" sbuild --chroot-mode=unshare --chroot="$tarball" --dist=bookworm \
        --jobs="$(nproc)" --no-run-lintian --no-run-piuparts --no-run-autopkgtest --no-source \
        --nolog "$dsc" >build.log 2>&1) || fail "sbuild ($name) failed: $(tail -n 40 "$output/$name/build.log")"
    deb=$output/$name/$(basename "$host_deb")
    [ -f "$deb" ] || fail "sbuild ($name) made no $(basename "$host_deb")"
    cmp "$deb" "$host_deb" || fail "sbuild ($name) made another package than the host's build: $deb"
}
build with-tests env &
with_tests=$!
build nocheck env DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck &
nocheck=$!
status=0
wait "$with_tests" || status=1
wait "$nocheck" || status=1
[ "$status" -eq 0 ] || exit 1
grep -q '100% tests passed' "$output/with-tests/build.log" || fail "the tests did not all pass in the chroot"
! grep -q 'tests passed' "$output/nocheck/build.log" || fail "the nocheck build ran the tests"
grep '% tests passed' "$output/with-tests/build.log"
echo "clean_chroot: both builds in a clean bookworm chroot gave $(basename "$host_deb") as the host's build did"
