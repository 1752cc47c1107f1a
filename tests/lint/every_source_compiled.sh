#!/bin/sh
# SPDX-License-Identifier: MIT
# Every C++ source of the program and its tests that a native build compiles is in the compile database
# of BUILD_DIR, so that the static analysis over it leaves none out: a source moved where the build no
# longer finds it, or a folder that the analysis no longer reads, fails here instead of passing unread.
# The other platforms' pieces are built only by their own toolchains, and the memory check only by g++,
# since the valgrind of Debian 12 cannot read the debugging data that clang 14 writes.
# Usage: tests/lint/every_source_compiled.sh BUILD_DIR
set -eu
cd "$(dirname "$0")/../.."
build=$1

fail() {
    echo "every_source_compiled: $*" >&2
    exit 1
}

sources=$(git ls-files 'shell_game/*.cpp' 'tests/*.cpp' | grep -v '^shell_game/windows/\|^shell_game/web/\|^tests/program/memcheck_test.cpp$')
[ -n "$sources" ] || fail "git lists no source under shell_game/ and tests/"
for source in $sources; do
    grep -qF "\"file\": \"$PWD/$source\"" "$build/compile_commands.json" ||
        fail "$source is not in $build/compile_commands.json"
done
