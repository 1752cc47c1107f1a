#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the source package twice with reprotest, its tests on, the second build with every variation
# that reprotest offers and this machine supports: the build path, the clock (400 days on, through
# libfaketime), the time zone, the locale, the umask, the order of files in folders (disorderfs), the
# kernel's name and version, the CPU count (one for the first build), ASLR, the host and domain names,
# the home folder, PATH and the environment. Both builds must give the same packages. user_group is left
# out: it needs users of this machine's made for it.
# Usage: tests/packaging/reprotest.sh DEBIAN_DIR OUTPUT_DIR (as root, with the build dependencies installed)
#   DEBIAN_DIR  what debian_package.sh made, the source package among it
set -eu
dsc=$(find "$(realpath "$1")" -maxdepth 1 -name 'shell-game_*.dsc')
output=$(realpath -m "$2")

fail() {
    echo "reprotest: $*" >&2
    exit 1
}

[ -f "$dsc" ] || fail "no source package in $1 (run debian_package.sh first)"
rm -rf "$output"
mkdir -p "$output" || fail "cannot make $output"
log=$output/reprotest.log
reprotest --vary=-user_group --vary=time.faketimes=+400days --store-dir="$output/store" \
    "$dsc" -- null >"$log" 2>&1 || fail "the package does not reproduce: $(tail -n 40 "$log")"
grep -q "^Reproduction successful" "$log" || fail "reprotest did not say the package reproduces: $(tail -n 40 "$log")"
echo "reprotest: $(grep "^No differences" "$log")"
