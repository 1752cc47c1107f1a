#!/bin/sh
# SPDX-License-Identifier: MIT
# clang-tidy on the web pieces of the program, as the web build compiles them, over the web
# workflow's compile database or BUILD_DIR's, with the checks of .clang-tidy. em++ passes the target and
# its sysroot to clang itself, so the database lacks them: they are added here.
# Usage: tests/lint/clang_tidy_web.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build/web}

fail() {
    echo "clang_tidy_web: $*" >&2
    exit 1
}

[ -f "$build/compile_commands.json" ] || fail "no compile database in $build: run cmake --workflow --preset web"
sh tests/lint/every_source_compiled.sh "$build" web || fail "the compile database lacks a web piece"
cache=$(em-config CACHE) || fail "em-config does not name emscripten's cache"
[ -d "$cache/sysroot/include" ] || fail "no emscripten sysroot in $cache: build the web workflow first"
run-clang-tidy -quiet -p "$build" -extra-arg=--target=wasm32-unknown-emscripten -extra-arg="--sysroot=$cache/sysroot" \
    "$PWD/shell_game/web/" || fail "clang-tidy finds the faults above"
