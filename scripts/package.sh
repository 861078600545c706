#!/bin/sh
# Builds the Debian package of the four games: build-deb/varn-games_<version>_<arch>.deb.
# Usage: package.sh   (then, as root: apt-get install ./build-deb/varn-games_*.deb)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" package
"$top/scripts/build.sh" deb
cd "$top" && cpack --preset deb
