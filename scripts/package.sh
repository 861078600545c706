#!/bin/sh
# Builds the Debian package of the games from debian/ with dpkg-buildpackage, checks it with
# lintian, and gathers what the build made into build-deb/: varn-games_<version>_<arch>.deb,
# its -dbgsym package, the .buildinfo and the .changes.
# Usage: package.sh   (then: sudo apt-get install ./build-deb/varn-games_<version>_<arch>.deb)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/bootstrap.sh" package
cd "$top"
dpkg-buildpackage -us -uc -b
# dpkg-buildpackage leaves what it made beside the source folder; debian/files names it.
changes=$(dpkg-parsechangelog -SSource)_$(dpkg-parsechangelog -SVersion)_$(dpkg --print-architecture).changes
mkdir -p build-deb
for file in $(cut -d' ' -f1 debian/files) "$changes"; do
  mv -f "../$file" build-deb/
done
lintian --pedantic --info --fail-on error,warning "build-deb/$changes"
ls -l build-deb/
