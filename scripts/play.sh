#!/bin/sh
# Installs what is missing, builds, and starts a game (default: kelvo).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-kelvo}
"$top/scripts/bootstrap.sh"
# Only the games: the test suites and benchmarks need packages a player does not.
"$top/scripts/build.sh" default -DVARN_BUILD_TESTS=OFF -DVARN_BUILD_BENCHMARKS=OFF
program="$top/build/bin/$game"
if [ ! -x "$program" ]; then
  echo "$game is not playable yet: so far kelvo and morvel have been written (scripts/play.sh kelvo, scripts/play.sh morvel)."
  exit 0
fi
exec "$program"
