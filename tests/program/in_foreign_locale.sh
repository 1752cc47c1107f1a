#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the command given in a runner's environment that the tests must not heed: a Russian KOI8-R
# locale in every variable, made for the run with localedef, and LANGUAGE=en as some desktops set it.
set -eu
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
localedef -i ru_RU -f KOI8-R "$folder/ru_RU.KOI8-R" ||
    { echo "in_foreign_locale.sh: localedef could not make ru_RU.KOI8-R" >&2; exit 1; }
LOCPATH=$folder LC_ALL=ru_RU.KOI8-R LC_CTYPE=ru_RU.KOI8-R LANG=ru_RU.KOI8-R LANGUAGE=en "$@"
