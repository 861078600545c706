#!/bin/sh
# Installs what is missing, builds, and starts a game (default: the first of the games).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
games=$("$top/scripts/games.sh")
game=${1:-$(echo "$games" | head -n 1)}
if ! echo "$games" | grep -qxF -- "$game"; then
  # "a, b, c and d"
  named=$(echo "$games" | sed -e ':a' -e 'N' -e '$!ba' -e 's/\n/, /g' -e 's/, \([^,]*\)$/ and \1/')
  echo "There is no game called $game: the games are $named." >&2
  exit 2
fi
"$top/scripts/bootstrap.sh"
# Only the games: the test suites and benchmarks need packages a player does not.
"$top/scripts/build.sh" default -DVARN_BUILD_TESTS=OFF -DVARN_BUILD_BENCHMARKS=OFF
program="$top/build/bin/$game"
exec "$program"
