#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks that every C++ file of the repository is laid out as .clang-format says.
set -eu
cd "$(dirname "$0")/../.."

fail() {
    echo "formatted: $*" >&2
    exit 1
}

git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror || fail "run clang-format -i on the files above"
