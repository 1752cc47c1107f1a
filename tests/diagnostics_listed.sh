#!/bin/sh
# SPDX-License-Identifier: MIT
# Every report that the program can give is listed under DIAGNOSTICS in both manual pages. The reports
# are the program's string literals that begin with a small Russian letter; every text of its screen
# begins with a tab or a line end instead.
#
#   tests/diagnostics_listed.sh SOURCE_DIR
set -eu
source=$1
export LC_ALL=C.UTF-8
reports=$(grep -oh '"[абвгдеёжзийклмнопрстуфхцчшщъыьэюя][^"]*"' "$source"/shell_game/*.cpp |
    sed 's/^"//; s/"$//; s/: $//; s/ $//' | sort -u)
[ -n "$reports" ] || { echo "diagnostics_listed.sh: no report found in $source/shell_game" >&2; exit 1; }
for page in "$source/shell_game/shell_game.6.in:DIAGNOSTICS" "$source/shell_game/shell_game.ru.6.in:ДИАГНОСТИКА"; do
    file=${page%:*}
    section=$(sed -n "/^\.SH \"*${page##*:}\"*\$/,/^\.SH /p" "$file")
    echo "$reports" | while IFS= read -r report; do
        printf '%s\n' "$section" | grep -qF ".B \"shell_game: $report" ||
            { echo "diagnostics_listed.sh: $file does not list «$report»" >&2; exit 1; }
    done
done
