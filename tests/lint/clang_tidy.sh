#!/bin/sh
# SPDX-License-Identifier: MIT
# clang-tidy on the program and its tests, with the checks that .clang-tidy and tests/.clang-tidy turn
# on, over the compile database of the test-clang workflow or of BUILD_DIR.
# Usage: tests/lint/clang_tidy.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build/test-clang}

fail() {
    echo "clang_tidy: $*" >&2
    exit 1
}

[ -f "$build/compile_commands.json" ] || fail "no compile database in $build: run cmake --workflow --preset test-clang"
sh tests/lint/every_source_compiled.sh "$build" || fail "the compile database lacks a source"
run-clang-tidy -quiet -p "$build" "$PWD/(shell_game|tests)/" || fail "clang-tidy finds the faults above"
