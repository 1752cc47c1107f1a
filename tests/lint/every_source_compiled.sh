#!/bin/sh
# SPDX-License-Identifier: MIT
# Every C++ source that a build compiles is in the compile database of BUILD_DIR, so that the static
# analysis over it leaves none out: a source moved where the build no longer finds it, or a folder that
# the analysis no longer reads, fails here instead of passing unread. For a native build, those are the
# program's and its tests' sources but for the other platforms' pieces, which only their own toolchains
# build, and the memory check, which only g++ builds, since the valgrind of Debian 12 cannot read the
# debugging data that clang 14 writes; for the web build (web), the web's pieces.
# Usage: tests/lint/every_source_compiled.sh BUILD_DIR [web]
set -eu
cd "$(dirname "$0")/../.."
build=$1

fail() {
    echo "every_source_compiled: $*" >&2
    exit 1
}

if [ "${2:-}" = web ]; then
    sources=$(git ls-files 'shell_game/web/*.cpp')
else
    sources=$(git ls-files 'shell_game/*.cpp' 'tests/*.cpp' |
        grep -v '^shell_game/windows/\|^shell_game/web/\|^tests/program/memcheck_test.cpp$')
fi
[ -n "$sources" ] || fail "git lists no source for the build in $build"
for source in $sources; do
    grep -qF "\"file\": \"$PWD/$source\"" "$build/compile_commands.json" ||
        fail "$source is not in $build/compile_commands.json"
done
