#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks an installed tree of the game: ROOT is where it was unpacked, PREFIX where it believes it
# lives (/usr for the Debian package). The manual pages must render without a warning, the desktop
# entry must validate and name the program, and that program must leave at the menu choice 2.
set -eu
root=$1
prefix=$2

fail() {
    echo "installed_files: $*" >&2
    exit 1
}

# The one file of a manual page, whether gzipped or not.
manual() {
    for page in "$root$prefix/share/man/$1/shell_game.6" "$root$prefix/share/man/$1/shell_game.6.gz"; do
        if [ -f "$page" ]; then
            echo "$page"
            return
        fi
    done
    fail "no manual page in share/man/$1"
}

for page in "$(manual man6)" "$(manual ru/man6)"; do
    warnings=$(gzip -dcf "$page" | groff -man -ww -z -Tutf8 -k 2>&1) || fail "groff failed on $page"
    [ -z "$warnings" ] || fail "groff warns on $page: $warnings"
    mandoc -T lint -W warning "$page" || fail "mandoc warns on $page"
done

entry=$root$prefix/share/applications/shell_game.desktop
[ -f "$entry" ] || fail "no desktop entry in share/applications"
warnings=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed: $warnings"
[ -z "$warnings" ] || fail "desktop-file-validate warns: $warnings"

program=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$root$program" ] || fail "the desktop entry runs $program, which was not installed"
errors=$root/errors
# The x keeps the prompt's tab from being cut off with the line ends; the status rides after it.
output=$(printf '2\n' | LC_ALL=C.UTF-8 "$root$program" 2>"$errors"; echo "x$?")
status=${output##*x}
output=${output%x*}
[ "$status" -eq 0 ] || fail "$program left with status $status at the menu choice 2"
[ ! -s "$errors" ] || fail "$program reported: $(cat "$errors")"
expected=$(printf '\n\t\t**********************ДОБРО ПОЖАЛОВАТЬ В ИГРУ НАПЁРСТКИ!**********************\n\n\tМЕНЮ\n\n\t1.Играть\n\t2.Выход\n\n\n\tВыберите цифру:')
[ "$output" = "$expected" ] || fail "$program wrote another start-up screen: $output"
