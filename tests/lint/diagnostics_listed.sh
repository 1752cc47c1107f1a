#!/bin/sh
# SPDX-License-Identifier: MIT
# Every report that the program can give is listed under DIAGNOSTICS in both manual pages. The reports
# are the program's string literals that begin with a small Russian letter; every text of its screen
# begins with a tab or a line end instead.
#
#   tests/lint/diagnostics_listed.sh SOURCE_DIR
set -eu
source=$1
export LC_ALL=C.UTF-8
fail() {
    echo "diagnostics_listed.sh: $*" >&2
    exit 1
}
# The portable program and each platform's folder: one that holds no source any more has moved, and its
# reports would go unread.
for folder in shell_game shell_game/posix shell_game/windows shell_game/web; do
    ls "$source/$folder"/*.cpp >/dev/null 2>&1 || fail "no source in $source/$folder"
done
reports=$(find "$source/shell_game" -name '*.cpp' -exec grep -oh '"[абвгдеёжзийклмнопрстуфхцчшщъыьэюя][^"]*"' {} + |
    sed 's/^"//; s/"$//; s/: $//; s/ $//' | sort -u)
[ -n "$reports" ] || fail "no report found in $source/shell_game"
for page in "$source/data/shell_game.6.in:DIAGNOSTICS" "$source/data/shell_game.ru.6.in:ДИАГНОСТИКА"; do
    file=${page%:*}
    section=$(sed -n "/^\.SH \"*${page##*:}\"*\$/,/^\.SH /p" "$file")
    echo "$reports" | while IFS= read -r report; do
        printf '%s\n' "$section" | grep -qF ".B \"shell_game: $report" ||
            fail "$file does not list «$report»"
    done
done
