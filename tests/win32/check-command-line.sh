#!/usr/bin/env bash
# The Windows program's command line under Wine, against two people imported into a fresh
# prefix's registry the way a user's exported key would be: each mode's output and status.
#   usage: tests/win32/check-command-line.sh PATH/TO/orbilo2.exe
set -uo pipefail
exe=$(readlink -f "$1")
wine=/usr/lib/wine/wine64
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/orbilo2-wine.XXXXXX")
trap '/usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"' EXIT

failures=0
check() { # NAME EXPECTED-STATUS PATTERN ARGS...: the output holds PATTERN (a grep -E pattern)
    local name=$1 expected=$2 pattern=$3 output status
    shift 3
    output=$("$wine" "$exe" "$@" 2>&1)
    status=$?
    if [ "$status" = "$expected" ] && grep -qE -e "$pattern" <<<"$output"; then
        echo "ok   $name"
    else
        echo "FAIL $name (status $status, expected $expected):"
        sed 's/^/     /' <<<"$output"
        failures=$((failures + 1))
    fi
}

# Setting the prefix up prints Wine's own chatter; the checks start after it.
"$wine" wineboot --init >/dev/null 2>&1
cat >"$WINEPREFIX/drive_c/two.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\SOFTWARE\Pelliton\Orbilo\2]
"FirstRun"="5/03/2024 14:07:09"
"DFormat"="h:nn"
"TotalPeople"=dword:00000002
"Name1"="Anna"
"Location1"="Oslo"
"DiffH1"=dword:00000001
"DiffM1"=dword:00000000
"Ahead1"=dword:00000001
"ZoneFor1"="Anna"
"Zone1"="Europe/Oslo"
"Name2"="Bob"
"Location2"="Pune"
"DiffH2"=dword:00000005
"DiffM2"=dword:0000001e
"Ahead2"=dword:00000001
REG
"$wine" regedit /S 'C:\two.reg' 2>/dev/null || { echo "FAIL the registry import"; exit 1; }

at=(--at 2024-07-05T14:07:09Z)
check "--list: Oslo in summer time" 0 'Anna in Oslo = .*(16|4):07:09' --list "${at[@]}"
check "--list: a fixed difference" 0 'Bob in Pune = .*(19|7):37:09' --list "${at[@]}"
check "--json" 0 '"name": ?"Anna"' --json "${at[@]}"
check "--meet" 0 '[0-9]' --meet anna,bob --date 2024-07-08 "${at[@]}"
check "--version" 0 '^Orbilo2 2\.3$' --version
check "--help" 0 '--list' --help
check "an unknown option" 2 "unknown option 'bogus'" --bogus

echo "$failures failed"
[ "$failures" = 0 ]
