#!/bin/sh
# On a Debian 12 machine that may be changed (a fresh root, not a player's desktop): installs
# the package with apt, starts and plays each game from its launcher as this user
# (scripts/launchers.sh), then removes the package and checks that none of its files is left.
# Usage: try_package.sh PACKAGE.deb
set -eu
[ $# -eq 1 ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
deb=$(readlink -f "$1")
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
apt() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@"; }

apt update
echo "try_package: apt-get install $deb"
apt install "$deb"
apt install --no-install-recommends xvfb xdotool
name=$(dpkg-deb -f "$deb" Package)
dpkg-query -L "$name" >"${TMPDIR:-/tmp}/$name.files"

"$top/scripts/launchers.sh"

echo "try_package: apt-get purge $name"
apt purge "$name"
left=""
# A purged package is forgotten, or known as not installed.
if dpkg-query -W -f='${Status}\n' "$name" 2>/dev/null | grep -qv 'not-installed'; then
  left=" (dpkg still knows $name)"
fi
while read -r path; do
  # Folders the system shares (/usr, /usr/share/man) stay; nothing of the package's own may.
  if [ -e "$path" ] && ! [ -d "$path" ]; then left="$left $path"; fi
done <"${TMPDIR:-/tmp}/$name.files"
[ -d /usr/share/varn ] && left="$left /usr/share/varn/"
if [ -n "$left" ]; then
  echo "try_package: FAIL: after the purge, left:$left"
  exit 1
fi
echo "try_package: removed cleanly"
