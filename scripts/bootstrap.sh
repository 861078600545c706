#!/bin/sh
# Installs the Debian packages the games need to build, run and be tested.
# Usage: bootstrap.sh [test|shots|package|windows|windows-shots]   (test adds what only the test
# run needs, shots what scripts/screenshots.sh needs, package what scripts/package.sh needs,
# windows what scripts/windows.sh and scripts/test-windows.sh need, windows-shots what
# scripts/screenshots.sh --windows needs besides)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)

# libfontconfig-dev: the forms read the font configuration ahead of Qt (platform/forms), and
# every build should, whatever else the machine has installed. libxcb1-dev: the forms tell the
# X11 window manager each window's boxes.
packages="cmake ninja-build g++ pkg-config
  qt6-base-dev libxcb1-dev libfluidsynth-dev libfontconfig-dev timgm6mb-soundfont
  fonts-ipafont-gothic fonts-ipafont-mincho"
if [ "${1:-}" = test ]; then
  # qt6-base-private-dev: the window tests feed input through Qt's window-system interface.
  # desktop-file-utils, appstream: the validators of the launchers and the desktop metadata.
  # xvfb, dbus, at-spi2-core, python3-pyatspi: the screen-reader check's display, session bus,
  # accessibility bus and the reader's side of it; openbox, xdotool, x11-utils: the games under a
  # real window manager, keyed and read back (scripts/check_window_manager.sh).
  packages="$packages libgtest-dev libgmock-dev libbenchmark-dev qt6-base-private-dev
    clang libclang-rt-14-dev desktop-file-utils appstream
    xvfb dbus at-spi2-core python3-pyatspi openbox xdotool x11-utils"
fi
if [ "${1:-}" = shots ]; then
  # scripts/screenshots.sh: a private X server, a way to find and key the window, and a grab.
  packages="$packages xvfb xdotool imagemagick"
fi

if [ "${1:-}" = windows ]; then
  # The compilers for Windows, wine to run what they make, dpkg-source to unpack Debian's Qt
  # source, GoogleTest's source (libgtest-dev), zip, and the font the icons draw their digits
  # in.
  packages="$packages mingw-w64 g++-mingw-w64-x86-64-posix wine wine64 dpkg-dev libgtest-dev
    zip fonts-dejavu-core"
fi
if [ "${1:-}" = windows-shots ]; then
  # A private X server with a window manager, for wine's windows to be drawn as on a desktop.
  packages="$packages xvfb openbox xdotool imagemagick"
fi

if [ "${1:-}" = package ]; then
  # dpkg-buildpackage, debhelper and lintian; what the build itself needs is named by
  # debian/control and installed below.
  packages="$packages dpkg-dev debhelper lintian"
fi

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
# sudo resets the environment, so the front end is handed to apt-get on its command line:
# no package may stop the run to ask a question.
apt() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@"; }
updated=no
update() {
  [ "$updated" = yes ] || apt update
  updated=yes
}

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  echo "bootstrap: installing$missing"
  update
  # shellcheck disable=SC2086
  apt install --no-install-recommends $missing
fi

if [ "${1:-}" = package ] && ! (cd "$top" && dpkg-checkbuilddeps >/dev/null 2>&1); then
  echo "bootstrap: installing the build dependencies debian/control names"
  update
  apt build-dep --no-install-recommends "$top"
fi
