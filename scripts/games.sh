#!/bin/sh
# Prints the games, one name a line, from their one list in cmake/VarnGames.cmake.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
sed -n 's/^set(VARN_GAMES \(.*\))$/\1/p' "$top/cmake/VarnGames.cmake" | tr ' ' '\n'
