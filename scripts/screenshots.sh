#!/bin/sh
# Takes a picture of each game's window as a player first sees it, under a private X server:
# the pictures the README and the desktop metadata show.
# Usage: screenshots.sh [FOLDER]   (default: docs/screenshots of the clone)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/docs/screenshots}
"$top/scripts/bootstrap.sh" shots
"$top/scripts/build.sh" default -DVARN_BUILD_TESTS=OFF -DVARN_BUILD_BENCHMARKS=OFF
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
server=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# One X server for all the pictures; -displayfd tells which display it took.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# Shoots the game's window as its desktop/scripted_play.sh says: the keys sent once the window is
# up, and the seconds it settles afterwards.
shoot() {
  game=$1
  # shellcheck disable=SC1090
  . "$top/$game/desktop/scripted_play.sh"
  if [ ! -x "$top/build/bin/$game" ]; then
    echo "screenshots: $game is not built yet, no picture"
    return
  fi
  home="$work/home-$game"
  mkdir -p "$home"
  (cd "$home" && exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home" "$top/build/bin/$game") \
    >"$work/$game.log" 2>&1 &
  program=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
  if [ -z "$window" ]; then
    echo "screenshots: no window of $game appeared"
    cat "$work/$game.log"
    exit 1
  fi
  sleep 1
  for key in $shot_keys; do
    xdotool windowfocus --sync "$window" key "$key"
    sleep 0.3
  done
  sleep "$shot_settle"
  import -window "$window" "$out/$game.png"
  kill "$program"
  wait "$program" 2>/dev/null || true
  program=""
  echo "screenshots: $out/$game.png"
}

for game in $("$top/scripts/games.sh"); do
  shoot "$game"
done
