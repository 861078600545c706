#!/bin/sh
# Builds the four games for 64-bit Windows: Qt for Windows from Debian's own qt6-base source
# (once; kept in the user's cache folder), the games cross-built with mingw-w64 in
# build-windows/, and build-windows/dist/ laid out for players: each program with the Qt and
# compiler DLLs and the Qt plugins it loads, Kelvo's tunes and help, and one zip of it all.
# Usage: windows.sh [--tests]   (--tests builds GoogleTest and the tests too, for test-windows.sh)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
tests=OFF
[ "${1:-}" = --tests ] && tests=ON
"$top/scripts/bootstrap.sh" windows
jobs=$(nproc)
triple=x86_64-w64-mingw32

# Qt for Windows, the version of the build machine's own Qt (its tools, moc and the rest, build
# the Windows one), configured for what the games use: Core, Gui, Widgets and Test, the windows,
# offscreen and minimal platforms, Qt's own copies of zlib, libpng, FreeType, HarfBuzz and PCRE2.
# No OpenGL (a Windows Qt that wants it fails to link without the headers Debian leaves out),
# no DirectWrite 3 (qwindows.dll fails to link with it), no tablet events (Debian's source has no
# wintab.h), no SQL, network, D-Bus, tests or examples.
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qt_flags="-DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DINPUT_opengl=no -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
  -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF"
flags_key=$(printf '%s' "$qt_flags" | sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/varn
qt=$cache/qt6-base-$qt_version-windows-$flags_key

# Debian's source comes through apt with a configuration of the script's own (its source list,
# package lists and downloads under the cache folder), so the machine's apt sources stay as they
# are; apt checks the files against the archive's signed lists before they are unpacked.
fetch_qt_source() {
  into=$1
  apt_dir=$cache/apt
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"
  # shellcheck disable=SC1091
  . /etc/os-release
  {
    for suite in "$VERSION_CODENAME" "$VERSION_CODENAME-updates"; do
      echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "http://deb.debian.org/debian $suite main"
    done
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
      "http://deb.debian.org/debian-security $VERSION_CODENAME-security main"
  } >"$apt_dir/sources.list"
  set -- -o "Dir::Etc::SourceList=$apt_dir/sources.list" \
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" \
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir" \
    -o "Dir::Cache::Archives=$apt_dir/archives" -o Debug::NoLocking=true
  # apt downloads as its own user where it may; these folders are the caller's.
  [ "$(id -u)" -eq 0 ] && set -- "$@" -o APT::Sandbox::User=root
  apt-get "$@" -qq update
  (cd "$into" && apt-get "$@" -qq source "qt6-base=$qt_version") >"$work/source.log" 2>&1 || {
    cat "$work/source.log"
    echo "windows.sh: Debian's qt6-base $qt_version could not be had from deb.debian.org" >&2
    exit 1
  }
}

if [ ! -e "$qt/.complete" ]; then
  echo "== Qt $qt_version for Windows (once; kept in $qt)"
  rm -rf "$qt"
  mkdir -p "$cache"
  work=$(mktemp -d "$cache/qt-work.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  mkdir "$work/source"
  fetch_qt_source "$work/source"
  source_dir=$(find "$work/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
  # shellcheck disable=SC2086
  cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
    -DCMAKE_INSTALL_PREFIX="$qt" $qt_flags >"$work/configure.log" 2>&1 ||
    { tail -n 40 "$work/configure.log"; exit 1; }
  cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 ||
    { grep -B2 -A8 -m 5 'error' "$work/build.log"; exit 1; }
  cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -n 20 "$work/install.log"; exit 1; }
  # The licence the zip hands on with Qt's DLLs, and the one it builds on.
  mkdir -p "$qt/licenses"
  cp "$source_dir/LICENSES/LGPL-3.0-only.txt" "$source_dir/LICENSES/GPL-3.0-only.txt" "$qt/licenses/"
  touch "$qt/.complete"
  rm -rf "$work"
  trap - EXIT
fi

prefixes=$qt
if [ "$tests" = ON ]; then
  # GoogleTest for Windows from the source Debian ships with libgtest-dev.
  gtest=$top/build-windows/googletest
  if [ ! -e "$gtest/install/lib/libgtest.a" ]; then
    echo "== GoogleTest for Windows"
    cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest/install" >/dev/null
    cmake --build "$gtest/build" -j "$jobs" >/dev/null
    cmake --install "$gtest/build" >/dev/null
  fi
  prefixes="$qt;$gtest/install"
fi

echo "== the games for Windows"
cd "$top"
VARN_WINDOWS_PREFIX_PATH=$prefixes cmake --preset windows -DVARN_BUILD_TESTS=$tests >/dev/null
# The build runs its picture tools and lists its tests through wine.
# shellcheck source=scripts/wine_session.sh
. "$top/scripts/wine_session.sh"
wine_session "$top/build-windows/wine"
cmake --build --preset windows -j "$jobs"

# What a player unpacks: the programs and the files they read, the DLLs they and their plugins
# load (found by following their imports through Qt's and the compiler's folders; the system's
# own DLLs are Windows' to give), and the licences of what came from elsewhere.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
name=varn-games-$version-windows-x64
dist=build-windows/dist
rm -rf "$dist"
mkdir -p "$dist/$name/platforms" "$dist/$name/styles" "$dist/$name/licenses"
for game in $("$top/scripts/games.sh"); do
  cp "build-windows/bin/$game.exe" "$dist/$name/"
done
cp build-windows/bin/*.MID build-windows/bin/KELVO.HLP "$dist/$name/"
cp "$qt/plugins/platforms/qwindows.dll" "$dist/$name/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dist/$name/styles/"
runtime=$(dirname "$($triple-g++-posix -print-file-name=libstdc++-6.dll)")
threads=$(dirname "$($triple-g++-posix -print-file-name=libwinpthread-1.dll)")
pending=$(find "$dist/$name" -name '*.exe' -o -name '*.dll')
while [ -n "$pending" ]; do
  next=""
  for file in $pending; do
    for dll in $($triple-objdump -p "$file" | sed -n 's/^\tDLL Name: //p'); do
      [ -e "$dist/$name/$dll" ] && continue
      for folder in "$qt/bin" "$runtime" "$threads"; do
        if [ -e "$folder/$dll" ]; then
          cp "$folder/$dll" "$dist/$name/"
          next="$next $dist/$name/$dll"
          break
        fi
      done
    done
  done
  pending=$next
done
$triple-strip --strip-unneeded "$dist/$name"/*.exe "$dist/$name"/*.dll "$dist/$name"/*/*.dll
cp "$qt/licenses/LGPL-3.0-only.txt" "$qt/licenses/GPL-3.0-only.txt" "$dist/$name/licenses/"
cp "$top/LICENSE" "$dist/$name/licenses/LICENSE.txt"
cat >"$dist/$name/licenses/README.txt" <<EOF
The four games, under the MIT licence (licenses/LICENSE.txt), and what came with them:
- Qt ${qt_version%%+*} (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins), built unchanged
  from Debian's qt6-base source package $qt_version, under the GNU LGPL version 3
  (licenses/LGPL-3.0-only.txt, which builds on licenses/GPL-3.0-only.txt); its source is that
  package, at https://deb.debian.org.
- The GCC run-time libraries (libstdc++-6.dll, libgcc_s_seh-1.dll), under the GNU GPL version 3
  with the GCC Runtime Library Exception, and winpthreads (libwinpthread-1.dll), under the MIT
  licence, from Debian's mingw-w64 packages.
EOF
# Every file dated at the last commit and listed in a fixed order, so that the zip's own entries
# say nothing of when or where it was made.
stamp=$(git -C "$top" log -1 --format=%ct 2>/dev/null || date +%s)
find "$dist/$name" -exec touch -h -d "@$stamp" {} +
(cd "$dist" && find "$name" -type f | LC_ALL=C sort | zip -q -X -9 "$name.zip" -@)
echo "windows.sh: $top/$dist/$name/ and $top/$dist/$name.zip ($(du -k "$dist/$name.zip" | cut -f1) KiB)"
