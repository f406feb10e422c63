#!/bin/sh
# Installs the build into a temporary DESTDIR with prefix /usr, as a package would, and checks
# what the desktop reads from it: the entry and the metadata pass their validators, the entry
# starts the installed program and names an icon the hicolor theme holds at every size.
# Usage: check-install.sh CMAKE BUILD_DIR APP_ID VERSION
set -eu
cmake=$1 build=$2 app_id=$3 version=$4
icon_sizes="16 22 24 32 48 64 96 128 256"

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (make test installs it)" >&2; exit 1; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" "$cmake" --install "$build" --prefix /usr >/dev/null
usr=$root/usr

# An absolute install path would escape DESTDIR and land on the build machine instead.
outside=$(find "$root" -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside the prefix: $outside"

desktop=$usr/share/applications/$app_id.desktop
if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
    exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    [ -x "$usr/bin/$exec_cmd" ] || fail "Exec=$exec_cmd is not an installed program in bin/"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
else
    fail "no desktop entry at share/applications/$app_id.desktop"
    icon=$app_id
fi

metainfo=$usr/share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" >&2 || fail "appstreamcli rejects $metainfo"
    grep -qF "<id>$app_id</id>" "$metainfo" || fail "metadata id is not $app_id"
    grep -qF ">$app_id.desktop</launchable>" "$metainfo" ||
        fail "metadata does not launch $app_id.desktop"
    grep -qF "<release version=\"$version\"" "$metainfo" ||
        fail "metadata has no release $version"
else
    fail "no metadata at share/metainfo/$app_id.metainfo.xml"
fi

# "89 50 4e 47 ..." is the PNG signature; width and height follow it in the IHDR chunk.
png_size() {
    [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "not a PNG"; return; }
    od -An -tu1 -j16 -N8 "$1" |
        awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}

hicolor=$usr/share/icons/hicolor
[ -f "$hicolor/scalable/apps/$icon.svg" ] || fail "no scalable/apps/$icon.svg"
for size in $icon_sizes; do
    png=$hicolor/${size}x${size}/apps/$icon.png
    if [ -f "$png" ]; then
        actual=$(png_size "$png")
        [ "$actual" = "${size}x${size}" ] || fail "${size}x${size}/apps/$icon.png is $actual"
    else
        fail "no ${size}x${size}/apps/$icon.png"
    fi
done

# The installed program finds its windows' module and its team-list reader in the tree, from
# its own place: a start with a list to follow runs until it is told to end.
config=$root/config
mkdir -p "$config/Pelliton"
printf 'name\nAnna\n' >"$root/team.csv"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelliton\\Orbilo\\2]\n"FirstRun"="1/01/2024 09:00:00"\n"TeamList"="%s"\n' \
    "$root/team.csv" >"$config/Pelliton/Orbilo2.reg"
status=0
XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$root QT_QPA_PLATFORM=offscreen \
    timeout -s TERM 5 "$usr/bin/$exec_cmd" >"$root/run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] && ! grep -q "cannot" "$root/run.log" ||
    fail "the installed program did not run its windows (status $status): $(cat "$root/run.log")"

[ "$failures" -eq 0 ] || exit 1
echo "install tree is sound"
