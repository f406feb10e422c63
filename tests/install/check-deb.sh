#!/bin/sh
# Builds the .deb, installs it as a user would (apt resolves its dependencies), checks that the
# installed program starts and reports the package's version, and removes the package again,
# also when a step fails. Meant for CI: it installs into /usr.
# Usage: tests/install/check-deb.sh [BUILD_DIR]
set -eu
cd "$(dirname "$0")/../.."
build=${1:-build}
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo

make package BUILD="$build"
deb=$(realpath "$(ls -t "$build"/*.deb | head -n 1)")
package=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
version=${version%-*} # the program's own version, without the Debian revision
dpkg-deb -I "$deb"
dpkg-deb -c "$deb"

# Removing afterwards must not take away a copy someone installed on purpose. A package
# removed earlier may still be known to dpkg by its removal script: that is no copy.
if [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ]; then
    echo "FAIL: $package is already installed; remove it first (dpkg -r $package)" >&2
    exit 1
fi
home=$(mktemp -d)
# Purged, not only removed: the package's modules give it a removal script (ldconfig), which
# would otherwise keep it known to dpkg.
clean_up() {
    status=$?
    rm -rf "$home"
    $sudo dpkg -P "$package" || status=1
    exit "$status"
}
trap clean_up EXIT
$sudo apt-get install -y "$deb"

# A private home keeps the machine's own settings out of reach, and the timeout keeps a
# program that ignores --version and opens its window from hanging CI.
if ! output=$(HOME=$home XDG_CONFIG_HOME=$home QT_QPA_PLATFORM=offscreen \
    timeout 30 /usr/bin/orbilo2 --version); then
    echo "FAIL: /usr/bin/orbilo2 --version did not end normally: $output" >&2
    exit 1
fi
case "$output" in
*"$version"*) echo "installed orbilo2 reports $output" ;;
*)
    echo "FAIL: /usr/bin/orbilo2 --version says '$output', not version $version" >&2
    exit 1
    ;;
esac
