#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the packages of the release in RELEASE_DIR (packaging/release.sh) that are built for other
# machines than this one. Each foreign .deb is of its machine's architecture and depends on its machine's
# C library, passes lintian as the amd64 one does, and holds the amd64 package's files with their modes,
# each the same byte for byte but the program; that program, unpacked, plays a game under qemu-user
# with a fixed seed and shows the same screen, report and status as the amd64 one. Each RPM has its
# machine's architecture and the x86_64 one's files and modes, and rpmlint finds no error in it, nor in
# the x86_64 one.
# Usage: tests/packaging/foreign_packages.sh RELEASE_DIR
set -eu
tests=$(realpath "$(dirname "$0")")
release=$(realpath "$1")

fail() {
    echo "foreign_packages: $*" >&2
    exit 1
}

version=$(sed -n 's/^project(shell_game VERSION \([0-9.]*\)$/\1/p' "$tests/../../CMakeLists.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two games, each with its verdict, the first of a thousand shuffles, then the end of the input.
printf '1\n\n1000\n2\n\n\n3\n1\n' >"$work/input"
seed=0123456789abcdef
# The screen, the report and the status of the program of machine ARCH in ROOT, given the seed by
# tests/program/fixed_seed.cpp built with that machine's compiler COMPILER and run under RUNNER.
play() {
    arch=$1 root=$2 compiler=$3
    shift 3
    "$compiler" -shared -fPIC -O2 -Wall -Wextra -Wpedantic -Werror -o "$work/fixed_seed-$arch.so" \
        "$tests/../program/fixed_seed.cpp" || fail "$compiler cannot build the fixed seed for $arch"
    status=0
    LC_ALL=C.UTF-8 timeout 60 "$@" "$root/usr/games/shell_game" <"$work/input" >"$work/screen-$arch" \
        2>"$work/report-$arch" || status=$?
    echo "$status" >"$work/status-$arch"
}
# Each file and folder with its mode and owner, and the sum of each file but the program.
contents() {
    dpkg-deb -c "$1" | awk '{ print $1, $2, $6 }' || fail "dpkg-deb cannot list $1"
    (cd "$2" && find . -type f ! -path ./usr/games/shell_game -exec sha256sum {} + | LC_ALL=C sort -k 2)
}

native=$release/shell-game_${version}_amd64.deb
dpkg -x "$native" "$work/amd64" || fail "cannot unpack $native"
contents "$native" "$work/amd64" >"$work/contents-amd64"
play amd64 "$work/amd64" g++ env LD_PRELOAD="$work/fixed_seed-amd64.so" SHELL_GAME_TEST_SEED=$seed
[ "$(cat "$work/status-amd64")" = 1 ] && grep -q 'Поздравляю' "$work/screen-amd64" ||
    fail "the amd64 program did not play the two games: $(cat "$work/report-amd64")"

# The package for ARCH, whose compilers are named TRIPLET-, whose programs QEMU runs and which file(1)
# describes as ELF_MACHINE.
foreign() {
    arch=$1 triplet=$2 qemu=$3 elf_machine=$4
    deb=$release/shell-game_${version}_$arch.deb
    [ -f "$deb" ] || fail "no $arch package in $release"
    [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "$deb is not of architecture $arch"
    depends=$(dpkg-deb -f "$deb" Depends)
    printf '%s\n' "$depends" | grep -Eqx 'libc6 \(>= [0-9.]+\)' ||
        fail "$deb depends on another package than its machine's C library: $depends"
    lintian --pedantic --display-info --fail-on error,warning "$deb" || fail "lintian finds an error or a warning in $deb"
    dpkg -x "$deb" "$work/$arch" || fail "cannot unpack $deb"
    described=$(file -b "$work/$arch/usr/games/shell_game")
    case $described in
    *"ELF "*", $elf_machine"*) ;;
    *) fail "$deb holds a program for another machine: $described" ;;
    esac
    contents "$deb" "$work/$arch" >"$work/contents-$arch"
    diff "$work/contents-amd64" "$work/contents-$arch" || fail "$deb holds other files, modes or contents than $native"
    play "$arch" "$work/$arch" "$triplet-g++" "$qemu" -L "/usr/$triplet" \
        -E LD_PRELOAD="$work/fixed_seed-$arch.so" -E SHELL_GAME_TEST_SEED=$seed
    for part in screen report status; do
        cmp "$work/$part-amd64" "$work/$part-$arch" || fail "the $arch program's $part differs from the amd64 one's"
    done
    echo "foreign_packages: $arch: Depends: $depends; under $qemu the game's screen" \
        "($(wc -c <"$work/screen-$arch") bytes), report and status ($(cat "$work/status-$arch")) are the amd64 program's"
}
foreign arm64 aarch64-linux-gnu qemu-aarch64 'ARM aarch64'
foreign armhf arm-linux-gnueabihf qemu-arm 'ARM, EABI5'

# Every file with its mode.
files() { rpm -qp --queryformat '[%{FILEMODES:perms} %{FILENAMES}\n]' "$1" | grep -v ' /usr/lib/.build-id'; }
native=$release/shell-game-$version-1.x86_64.rpm
for arch in x86_64 aarch64; do
    rpm=$release/shell-game-$version-1.$arch.rpm
    [ "$(rpm -qp --queryformat '%{ARCH}' "$rpm")" = "$arch" ] || fail "$rpm is not of architecture $arch"
    [ "$(files "$rpm")" = "$(files "$native")" ] || fail "$rpm holds other files or modes than $native"
    rpmlint -c "$tests/rpmlint.toml" "$rpm" || fail "rpmlint finds an error in $rpm"
done
