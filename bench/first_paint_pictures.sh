#!/bin/sh
# Whether a change left what the player sees alone: every game's first painted window, from this
# build and from an older program folder, saved by the first-paint shim under Xvfb with a fresh
# home and one fixed wall-clock reading (so that Morvel deals the same board), and compared byte
# for byte. Prints one line a game; exits 1 when a picture differs.
# Usage: bench/first_paint_pictures.sh OLDER_PROGRAM_FOLDER [build folder] [game ...]
#   (defaults: build, all four games; the pictures stay in a folder named at the end)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
older=${1:?usage: bench/first_paint_pictures.sh OLDER_PROGRAM_FOLDER [build folder] [game ...]}
build=${2:-$top/build}
if [ $# -gt 2 ]; then
  shift 2
  games=$*
else
  games=$("$top/scripts/games.sh" | tr "\n" " ")
fi
# shellcheck disable=SC2086
cmake --build "$build" --target $games first_paint_shim fixed_clock_shim kelvo_tune_files \
  kelvo_files >/dev/null
pictures=$(mktemp -d)
status=0
for game in $games; do
  for side in before after; do
    folder=$build/bin
    [ "$side" = before ] && folder=$older
    home=$(mktemp -d)
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home \
      LD_PRELOAD="$build/bench/libfirst_paint_shim.so $build/bench/libfixed_clock_shim.so" \
      FIRST_PAINT_PICTURE="$pictures/$game-$side.png" \
      xvfb-run -a -s "-screen 0 1024x768x24" "$folder/$game" >/dev/null
    rm -rf "$home"
  done
  if cmp -s "$pictures/$game-before.png" "$pictures/$game-after.png"; then
    echo "$game: the same first paint"
  else
    echo "$game: the first paint DIFFERS"
    status=1
  fi
done
echo "pictures in $pictures"
exit $status
