#!/bin/sh
# Draws every game-over and hi-score dialog variant, one PNG each, into FOLDER (offscreen).
# Usage: dialog_pictures.sh FOLDER   (from any folder)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ne 1 ]; then
  echo "usage: $0 FOLDER" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
"$top/scripts/bootstrap.sh"
cd "$top"
# Only what the pictures need, as play.sh builds: the test packages may be missing.
cmake --preset default -DVARN_BUILD_TESTS=OFF -DVARN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build --preset default -j "$(nproc)" --target scorekeep_render
QT_QPA_PLATFORM=offscreen "$top/build/common/scorekeep_render" "$out"
