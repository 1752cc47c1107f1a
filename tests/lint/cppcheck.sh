#!/bin/sh
# SPDX-License-Identifier: MIT
# cppcheck on the program and its tests, with the findings that .cppcheck-suppressions sets aside, over
# the compile database of the test-clang workflow or of BUILD_DIR.
# Usage: tests/lint/cppcheck.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build/test-clang}

fail() {
    echo "cppcheck: $*" >&2
    exit 1
}

[ -f "$build/compile_commands.json" ] || fail "no compile database in $build: run cmake --workflow --preset test-clang"
sh tests/lint/every_source_compiled.sh "$build" || fail "the compile database lacks a source"
cppcheck --project="$build/compile_commands.json" --std=c++20 --library=googletest \
    --enable=warning,style,performance,portability --inline-suppr --suppressions-list=.cppcheck-suppressions \
    --error-exitcode=1 -q || fail "cppcheck finds the faults above"
