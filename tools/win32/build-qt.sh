#!/usr/bin/env bash
# Qt for Windows (MinGW-w64), built from Debian's own qt6-base source package with the host
# tools of the Linux Qt, and installed into a cache outside the build folders. With the
# cache present it does nothing. Prints the kit's folder, and only that, on standard output;
# the build's own progress goes to standard error.
#
#   tools/win32/build-qt.sh            # build when needed
#   tools/win32/build-qt.sh --cached   # only tell: the kit's folder and 0 when it is built
#   tools/win32/build-qt.sh --prepare  # only install the packages and fetch the source, so
#                                        # that a build left in the background runs no apt
#   ORBILO_QT_MINGW=/some/folder ...     # use or build the kit there instead
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec 3>&1 1>&2
jobs="${JOBS:-2}"
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo

# qt6-base-dev holds the Linux Qt's CMake packages (Qt6HostInfo, Qt6CoreTools, ...) that the
# configure step finds the host tools through. The list names no kit: changing it rebuilds
# nothing.
packages="g++-mingw-w64-x86-64-posix ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev cmake"
missing=$(for p in $packages; do dpkg -s "$p" >/dev/null 2>&1 || echo "$p"; done)
if [ -n "$missing" ] && [ "${1:-}" != --cached ]; then
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends $missing
fi

version=$(dpkg-query -W -f '${Version}' qt6-base-dev-tools | sed 's/-.*//; s/^[0-9]*://; s/+dfsg//')

# Only what the program and its tests use: Core, Gui, Widgets, Network (https through
# Windows' own Schannel), Test and the Windows platform and style plugins. The repacked
# source leaves out the tablet library the platform plugin otherwise needs. OpenGL loaded at
# run time stays on unless turned off by name, and the platform plugin then fails to compile;
# so does the DirectWrite font database without Direct2D (GDI's is the default anyway).
options=(
    -DBUILD_SHARED_LIBS=ON
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_opengl=OFF
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_openssl=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_ssl=ON
    -DFEATURE_schannel=ON
    -DFEATURE_tabletevent=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
)
hash=$(printf '%s\n' "${options[@]}" | cat - "$here/mingw-w64-x86_64.cmake" | sha256sum | cut -c1-12)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/orbilo2"
kit="${ORBILO_QT_MINGW:-$cache/qt-$version-mingw-$hash}"

if [ -x "$kit/bin/qt-cmake" ] && [ -f "$kit/lib/cmake/Qt6Widgets/Qt6WidgetsConfig.cmake" ]; then
    echo "$kit" >&3
    exit 0
fi
[ "${1:-}" != --cached ] || exit 1

work="$cache/qt-$version-mingw-$hash.work"
mkdir -p "$work"
if [ ! -d "$work/source" ]; then
    # The source package of the same suite the system's Qt comes from.
    if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            $sudo tee /etc/apt/sources.list.d/orbilo2-deb-src.sources >/dev/null
        $sudo apt-get update
    fi
    rm -rf "$work/fetch"
    mkdir -p "$work/fetch"
    (cd "$work/fetch" && apt-get source qt6-base)
    mv "$work/fetch"/qt6-base-*/ "$work/source"
    rm -rf "$work/fetch"
fi
[ "${1:-}" != --prepare ] || exit 0

cmake -G Ninja -S "$work/source" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$kit" "${options[@]}"
cmake --build "$work/build" --parallel "$jobs"
cmake --install "$work/build" --strip
rm -rf "$work"
echo "$kit" >&3
