#!/usr/bin/env bash
# Installs the Windows installer silently in a fresh Wine prefix (which starts nothing), runs
# the installed program, checks what the installer registered, then uninstalls silently and
# checks that what it installed is gone while the user's settings stay. Prints one line a check.
#   usage: tests/win32/check-installer.sh BUILD_WINDOWS_DIR
# Needs Wine (the Makefile's windows-installer-check target builds the installer first).
# shellcheck disable=SC2317 # the checks below are called through check()
set -uo pipefail
build=${1:?usage: $0 BUILD_WINDOWS_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

version=$(sed -n 's/^project(Orbilo2 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
setup="$build/Orbilo2-$version-setup.exe"
deploy="$build/deploy"
[[ -f $setup ]] || { echo "no installer at $setup" >&2; exit 2; }
[[ -d $deploy ]] || { echo "no deploy folder at $deploy" >&2; exit 2; }

# winemenubuilder is off, and the desktop's folders are temporary, so that the Start-menu
# shortcut does not become a menu entry in this machine's home folder.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/orbilo2-installer.XXXXXX")
mkdir "$tmp/prefix" "$tmp/data" "$tmp/config"
export WINEPREFIX="$tmp/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
export XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config"
log="$tmp/wine.log"
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

instdir_win='C:\Program Files\Orbilo2'
instdir="$WINEPREFIX/drive_c/Program Files/Orbilo2"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Orbilo2.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbilo2'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
settings_keys=('HKLM\SOFTWARE\Pelliton\Orbilo\2' 'HKCU\SOFTWARE\Pelliton\Orbilo\2')

failed=0
check() { # check NAME COMMAND...: runs the command, prints the outcome
    local name=$1
    shift
    local said
    if said=$("$@" 2>&1); then
        echo "ok   $name"
    else
        echo "FAIL $name"
        [[ -z $said ]] || printf '     %s\n' "${said//$'\n'/$'\n'     }"
        failed=1
    fi
}
same() { # same EXPECTED ACTUAL: says what differs
    [[ $1 == "$2" ]] || {
        echo "expected: $1"
        echo "got:      $2"
        return 1
    }
}

# reg_value KEY NAME: "TYPE DATA" of one value, nothing when it is not there. Wine's reg once
# printed nothing for a value that was there, so an empty answer is asked again.
reg_query() { "$wine" reg query "$1" /v "$2" 2>>"$log"; }
reg_value() {
    { out=$(reg_query "$1" "$2") && [[ -n $out ]] || out=$(reg_query "$1" "$2"); } || true
    tr -d '\r' <<<"$out" |
        awk -v name="$2" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+/, ""); print; exit }' |
        sed 's/[ \t]\{1,\}/ /'
}
reg_is() { same "$3" "$(reg_value "$1" "$2")"; }
key_exists() { "$wine" reg query "$1" >/dev/null 2>>"$log"; }
key_absent() { ! key_exists "$1"; }
value_absent() { [[ -z $(reg_value "$1" "$2") ]]; }
installed_like_deploy() { diff -r -x uninstall.exe "$deploy" "$instdir"; }
absent() { [[ ! -e $1 ]]; }

# The first start sets the prefix up; its chatter goes to the log.
"$wine" "$setup" /S 2>>"$log"
check "setup /S exits with 0" same 0 "$?"
# A silent install shows no finish page, so nothing runs the program: every Wine process ends.
timeout 60 "$wineserver" -w
check "setup /S starts nothing: every Wine process ended within 60 s" same 0 "$?"
check "installed orbilo2.exe under $instdir_win" test -f "$instdir/orbilo2.exe"
check "installed every file of the deploy folder, unchanged" installed_like_deploy
check "installed uninstall.exe" test -f "$instdir/uninstall.exe"
check "Start-menu shortcut for all users" test -f "$shortcut"

out=$("$wine" "$instdir_win\\orbilo2.exe" --version 2>>"$log")
status=$?
check "installed orbilo2.exe --version exits with 0" same 0 "$status"
check "installed orbilo2.exe --version prints Orbilo2 $version" \
    same "Orbilo2 $version" "$(tr -d '\r' <<<"$out")"

# The size in KB, as the installer measured it: every installed file.
size_kb=$(($(find "$instdir" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }') / 1024))
check "uninstall key DisplayName" reg_is "$uninstall_key" DisplayName "REG_SZ Orbilo2"
check "uninstall key DisplayVersion" reg_is "$uninstall_key" DisplayVersion "REG_SZ $version"
check "uninstall key Publisher" reg_is "$uninstall_key" Publisher "REG_SZ Pelliton"
check "uninstall key DisplayIcon" \
    reg_is "$uninstall_key" DisplayIcon "REG_SZ $instdir_win\\orbilo2.exe"
check "uninstall key UninstallString" \
    reg_is "$uninstall_key" UninstallString "REG_SZ \"$instdir_win\\uninstall.exe\""
check "uninstall key QuietUninstallString" \
    reg_is "$uninstall_key" QuietUninstallString "REG_SZ \"$instdir_win\\uninstall.exe\" /S"
check "uninstall key EstimatedSize ($size_kb KB)" \
    reg_is "$uninstall_key" EstimatedSize "$(printf 'REG_DWORD 0x%x' "$size_kb")"
check "uninstall key NoModify" reg_is "$uninstall_key" NoModify "REG_DWORD 0x1"
check "uninstall key NoRepair" reg_is "$uninstall_key" NoRepair "REG_DWORD 0x1"

# What the program and the user leave behind: the start-at-log-in value, another program's
# value beside it, and settings in the program's own keys.
"$wine" reg add "$run_key" /v Orbilo2 /t REG_SZ /d "\"$instdir_win\\orbilo2.exe\"" /f \
    >/dev/null 2>>"$log"
"$wine" reg add "$run_key" /v OtherProgram /t REG_SZ /d 'C:\other.exe' /f >/dev/null 2>>"$log"
for key in "${settings_keys[@]}"; do
    "$wine" reg add "$key" /v Hidden /t REG_DWORD /d 1 /f >/dev/null 2>>"$log"
done

# As Apps & features does it: the uninstaller copies itself to a temporary folder, starts that
# copy and returns at once; the copy has finished when the last Wine process has.
"$wine" "$instdir_win\\uninstall.exe" /S 2>>"$log"
check "uninstall.exe /S exits with 0" same 0 "$?"
timeout 120 "$wineserver" -w
check "uninstall finished within 120 s" same 0 "$?"
check "install folder removed" absent "$instdir"
check "Start-menu shortcut removed" absent "$shortcut"
check "uninstall key removed" key_absent "$uninstall_key"
check "Run value Orbilo2 removed" value_absent "$run_key" Orbilo2
check "another program's Run value kept" reg_is "$run_key" OtherProgram 'REG_SZ C:\other.exe'
for key in "${settings_keys[@]}"; do
    check "settings kept in $key" reg_is "$key" Hidden "REG_DWORD 0x1"
done

if ((failed)); then
    echo "Wine's messages:"
    cat "$log"
fi
exit $failed
