#!/bin/sh
# Installs what is missing, builds, and starts a game (default: kelvo).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-kelvo}
case $game in
  kelvo | zindo | morvel | pellik) ;;
  *)
    echo "There is no game called $game: the games are kelvo, zindo, morvel and pellik." >&2
    exit 2
    ;;
esac
"$top/scripts/bootstrap.sh"
# Only the games: the test suites and benchmarks need packages a player does not.
"$top/scripts/build.sh" default -DVARN_BUILD_TESTS=OFF -DVARN_BUILD_BENCHMARKS=OFF
program="$top/build/bin/$game"
exec "$program"
