#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Windows zip as a player gets it: what it holds, then its shell_game.exe under wine. Piped,
# the program must show the native program's start-up screen. On a pseudo-terminal, which wine makes a
# console of, every way out must leave the console's code page as the program found it, and a failed run
# that is alone in its console must wait for Enter.
# Usage: tests/packaging/windows_zip.sh ZIP NATIVE_PROGRAM
set -euo pipefail
zip=$(realpath "$1")
native=$(realpath "$2")
scratch=$(mktemp -d)
export WINEPREFIX="$scratch/wine" WINEDEBUG=-all
trap 'timeout 60 wineserver -w; rm -rf "$scratch"' EXIT

fail()
{
    echo "windows_zip: $*" >&2
    exit 1
}

# One folder with the program and its texts, the texts with Windows line ends; the program stripped, with
# an icon and its version.
unzip -l "$zip"
folder=$(basename "$zip" .zip)
version=${folder#shell_game-}
version=${version%%-*}
listed=$(zipinfo -1 "$zip" | sort | tr '\n' ' ')
for file in LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt shell_game.exe; do
    expected+="$folder/$file "
done
[[ $listed == "$expected" ]] || fail "$zip holds $listed, not $expected"
unzip -q "$zip" -d "$scratch"
cd "$scratch/$folder"
for text in LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt; do
    if grep -q -v $'\r$' "$text"; then
        fail "$text has a line that does not end in CR LF"
    fi
done
# README.txt alone holds Cyrillic; its byte order mark tells older Notepad that it is UTF-8.
[[ $(head -c 3 README.txt) == $'\xef\xbb\xbf' ]] || fail "README.txt does not begin with a byte order mark"
if x86_64-w64-mingw32-objdump -h shell_game.exe | grep -q '\.debug'; then
    fail "shell_game.exe is not stripped"
fi
# Resource type 0xe is a group of icons.
x86_64-w64-mingw32-objdump -p shell_game.exe | grep -q '^0[0-9a-f]*   Entry: ID: 0x00000e,' ||
    fail "shell_game.exe has no icon"
strings -el shell_game.exe | grep -A1 -x ProductVersion | grep -q -x "$version" ||
    fail "shell_game.exe does not give its version as $version"

printf '2\n' | timeout 300 wine shell_game.exe >"$scratch/piped_screen"
printf '2\n' | "$native" | cmp - "$scratch/piped_screen" ||
    fail "the start-up screen under wine is not the native one"

printf '2\n' >choice_2.txt
printf 'x\n' >not_a_number.txt
screen=$scratch/screen

# Starts a wine command line on a pseudo-terminal in the background; keys typed with type_keys. The
# pseudo-terminal would take Ctrl+Z for the key that stops a job, so it hands it to wine's console as
# it stands.
start_console()
{
    rm -f "$scratch/keys"
    mkfifo "$scratch/keys"
    timeout 120 script -qefc "stty susp undef; $1" /dev/null <"$scratch/keys" >"$screen" 2>&1 &
    console_pid=$!
    exec 3>"$scratch/keys"
}

type_keys()
{
    printf '%b' "$1" >&3
}

wait_for_screen()
{
    local tries=0
    until grep -a -q -F -- "$1" "$screen"; do
        ((++tries < 600)) || fail "after a minute the screen shows no «$1»: $(cat -v "$screen")"
        sleep 0.1
    done
}

# Gives the command line's exit status.
end_console()
{
    exec 3>&-
    local status=0
    wait "$console_pid" || status=$?
    return "$status"
}

# The code page before and after the program, in a console that cmd opened, where a failed run must not
# wait. $1 names the run, $2 is the program's command, $3 a function that plays a part while it runs.
check_code_pages()
{
    printf '@chcp\r\n@%s\r\n@echo status %%errorlevel%%\r\n@chcp\r\n' "$2" >run.bat
    start_console 'wine cmd /c run.bat'
    [[ -z ${3-} ]] || "$3"
    end_console || fail "$1: cmd ended with status $?: $(cat -v "$screen")"
    local pages
    pages=$(grep -a -o 'Active code page: [0-9]*' "$screen" | cut -d' ' -f4 | paste -sd' ')
    echo "$1: code page before and after: $pages, $(grep -a -o 'status [0-9]*' "$screen")"
    read -r before after rest <<<"$pages"
    [[ -n $after && -z $rest && $before == "$after" ]] || fail "$1: the code pages were $pages"
}

# Ctrl+C in a console is a SIGINT under wine, which turns it into the console's Ctrl+C event. Only the
# program gets it here, so that cmd goes on to show the code page.
interrupt_the_game()
{
    wait_for_screen 'Выберите цифру:'
    local session game
    session=$(pgrep -P "$(pgrep -P "$console_pid")")
    game=$(pgrep -x -s "$session" shell_game.exe) || fail "Ctrl+C: no shell_game.exe is running"
    kill -INT "$game"
}

# In cmd's console the program is not alone, so a failure typed there ends the run at once.
type_what_is_no_number()
{
    wait_for_screen 'Выберите цифру:'
    type_keys 'x\r'
    wait_for_screen 'status 1'
}

check_code_pages 'choice 2' 'shell_game.exe < choice_2.txt'
check_code_pages 'a failure' 'shell_game.exe < not_a_number.txt'
grep -a -q 'status 1' "$screen" || fail "a failure: the status was not 1: $(cat -v "$screen")"
check_code_pages 'Ctrl+C' 'shell_game.exe' interrupt_the_game
check_code_pages 'a failure typed in the console' 'shell_game.exe' type_what_is_no_number

# Ctrl+Z and Enter at the start of a line end the input, as in every program of Windows' console.
type_ctrl_z()
{
    wait_for_screen 'Выберите цифру:'
    type_keys '\x1a\r'
    wait_for_screen 'status 1'
}
check_code_pages 'Ctrl+Z' 'shell_game.exe' type_ctrl_z
grep -a -q -F 'shell_game: ввод закончился' "$screen" || fail "Ctrl+Z: no end of the input: $(cat -v "$screen")"
echo "Ctrl+Z: $(grep -a -o -F 'shell_game: ввод закончился' "$screen")"

# Alone in its console, as if double-clicked, a failed run waits for Enter after its report.
start_console 'wine shell_game.exe'
wait_for_screen 'Выберите цифру:'
type_keys 'x\r'
wait_for_screen 'Нажмите Enter, чтобы закрыть окно.'
sleep 1
kill -0 "$console_pid" 2>/dev/null || fail "alone in its console, a failed run did not wait for Enter"
type_keys '\r'
status=0
end_console || status=$?
[[ $status == 1 ]] || fail "alone in its console, a failed run ended with status $status, not 1"
echo "alone in its console: a failed run waited for Enter, then ended with status $status"
