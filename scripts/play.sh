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
  playable=""
  for written in kelvo zindo morvel pellik; do
    if [ -x "$top/build/bin/$written" ]; then
      playable="$playable $written"
    fi
  done
  echo "$game is not playable yet; these are:$playable (scripts/play.sh GAME)."
  exit 0
fi
exec "$program"
