#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the Windows installer as a player runs it, under wine. Installed silently for the current user
# and then for all users, it must put the program and its texts into the folder that Windows gives for
# each, a shortcut to the program into the Start menu, and an entry with the game's name, version,
# publisher and icon into the list of apps; the installed program must play; and the silent uninstall
# that the entry names must leave the files and the registry as they were before.
# Usage: tests/packaging/windows_installer.sh INSTALLER NATIVE_PROGRAM
set -euo pipefail
installer=$(realpath "$1")
native=$(realpath "$2")
scratch=$(mktemp -d)
# Without winemenubuilder, wine copies no shortcut into this machine's own desktop menus.
export WINEPREFIX="$scratch/wine" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
trap 'timeout 60 wineserver -w; rm -rf "$scratch"' EXIT

fail()
{
    echo "windows_installer: $*" >&2
    exit 1
}

# The installer itself: for 64-bit Windows, as the program is, with the game's icon and its version.
version=$(basename "$installer" .exe)
version=${version#shell_game-}
version=${version%%-*}
x86_64-w64-mingw32-objdump -f "$installer" | grep -q 'file format pei-x86-64' ||
    fail "$installer is no 64-bit Windows program"
# Resource type 0xe is a group of icons.
x86_64-w64-mingw32-objdump -p "$installer" | grep -q '^0[0-9a-f]*   Entry: ID: 0x00000e,' ||
    fail "$installer has no icon"
strings -el "$installer" | grep -A1 -x ProductVersion | grep -q -x "$version" ||
    fail "$installer does not give its version as $version"

# A Russian system gets the installer's Russian texts. The locale is made here, since wine takes its
# language from the locale and this machine need not have it.
mkdir "$scratch/locales"
localedef -i ru_RU -f UTF-8 "$scratch/locales/ru_RU.UTF-8"
export LOCPATH=$scratch/locales

# Runs a wine program and waits until wine has ended, with every process that it started.
in_wine()
{
    local status=0
    timeout 300 wine "$@" || status=$?
    timeout 60 wineserver -w
    return "$status"
}

# The value of a variable of wine's environment, such as APPDATA.
windows_variable()
{
    wine cmd /c echo "%$1%" | tr -d '\r'
}

# The registry under $1 as text, a line for each key and value.
registry()
{
    rm -f "$scratch/registry"
    wine reg export "$1" "$scratch/registry" /y >/dev/null
    iconv -f UTF-16 -t UTF-8 "$scratch/registry" | tr -d '\r'
}

# The string value $2 of the key $1, as the registry holds it.
registry_value()
{
    local line
    line=$(registry "$1" | grep -F "\"$2\"=") || fail "$1 has no value $2"
    line=${line#*=\"}
    line=${line%\"}
    line=${line//\\\"/\"}
    printf '%s\n' "${line//\\\\/\\}"
}

# Whether the file $1 holds the text $2 in UTF-16, as a shortcut keeps its paths and comment.
holds_utf16()
{
    local bytes text
    bytes=$(od -An -tx1 -v "$1" | tr -s ' \n' '  ')
    text=$(printf '%s' "$2" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 -v | tr -s ' \n' '  ')
    [[ $bytes == *"$text"* ]]
}

# What the install may change: the files of drive C, but for wine's own, and the software's registry. The
# folder that Windows gives for a user's programs, and the list of apps in the user's registry, are there
# for every program, and stay once made.
system_state()
{
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print |
        grep -v -x -F "./users/$user/AppData/Local/Programs" | sort)
    registry 'HKCU\Software' |
        grep -v -x -F -e '' -e '[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Uninstall]'
    registry 'HKLM\Software'
}

wineboot -i >/dev/null 2>&1
timeout 60 wineserver -w
user=$(windows_variable USERNAME)
system_state >"$scratch/before"

# Installs for $1 with the locale $2 and the installer's options that follow, and checks the installation
# for the folder $folder, the Start menu folder $start_menu, the registry root $root and the shortcut's
# comment $comment; then removes it.
check_installation()
{
    local who=$1 locale=$2
    shift 2
    echo "$who, in $locale:"
    LC_ALL=$locale in_wine "$installer" /S "$@" || fail "$who: the installer ended with status $?"

    local key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\shell_game"
    registry "$key" || fail "$who: the list of apps has no shell_game"
    local expected_value name value
    for expected_value in "DisplayName=Напёрстки" "DisplayVersion=$version" "Publisher=The shell_game authors" \
        "DisplayIcon=$folder\\shell_game.exe,0" "InstallLocation=$folder"; do
        name=${expected_value%%=*}
        value=$(registry_value "$key" "$name")
        [[ $value == "${expected_value#*=}" ]] || fail "$who: $name is $value, not ${expected_value#*=}"
    done

    local unix_folder listed
    unix_folder=$(winepath -u "$folder")
    listed=$(find "$unix_folder" -mindepth 1 -printf '%P\n' | LC_ALL=C sort | paste -sd' ')
    [[ $listed == "LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt Uninstall.exe shell_game.exe" ]] ||
        fail "$who: $folder holds $listed"

    # The shortcut names the program, with its comment in the installer's language.
    local shortcut
    shortcut=$(winepath -u "$start_menu\\Напёрстки.lnk")
    [[ -f $shortcut ]] || fail "$who: the Start menu has no Напёрстки.lnk"
    holds_utf16 "$shortcut" "$folder\\shell_game.exe" || fail "$who: the shortcut does not start $folder\\shell_game.exe"
    holds_utf16 "$shortcut" "$comment" || fail "$who: the shortcut's comment is not «$comment»"
    echo "  $start_menu\\Напёрстки.lnk starts $folder\\shell_game.exe: «$comment»"

    printf '2\n' | timeout 300 wine "$folder\\shell_game.exe" >"$scratch/screen" ||
        fail "$who: the installed program ended with status $? after the choice 2"
    printf '2\n' | "$native" | cmp - "$scratch/screen" ||
        fail "$who: the installed program's start-up screen is not the native one"
    echo "  the installed program showed the start-up screen and ended with status 0 after the choice 2"

    # The entry's command line is the uninstaller, quoted, and its options.
    local uninstall uninstaller options
    uninstall=$(registry_value "$key" QuietUninstallString)
    uninstaller=${uninstall#\"}
    uninstaller=${uninstaller%%\"*}
    read -r -a options <<<"${uninstall#\""$uninstaller"\"}"
    in_wine "$uninstaller" "${options[@]}" || fail "$who: $uninstall ended with status $?"
    # The uninstaller runs from a copy of itself in the temp folder, so that it can delete the original.
    # Windows deletes the copy and its folder as it starts again, which wineboot -r stands for, though
    # wine's leaves the empty folder.
    wineboot -r
    timeout 60 wineserver -w
    rmdir "$WINEPREFIX/drive_c/users/$user/Temp/"~nsu*.tmp || fail "$who: the uninstaller's copy stays in the temp folder"
    system_state | diff "$scratch/before" - || fail "$who: the uninstall left the changes above"
    echo "  $uninstall left nothing behind"
}

# By default, for the current user alone.
folder="$(windows_variable LOCALAPPDATA)\\Programs\\shell_game"
start_menu="$(windows_variable APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs"
root=HKCU
comment="Следите за монеткой, пока ящики перемешиваются"
check_installation "for the current user" ru_RU.UTF-8

folder="$(windows_variable ProgramFiles)\\shell_game"
start_menu="$(windows_variable ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs"
root=HKLM
comment="Follow the coin as the boxes are shuffled"
check_installation "for all users" C.UTF-8 /AllUsers
