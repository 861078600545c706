#!/bin/sh
# Takes a picture of each game's window as a player first sees it, under a private X server:
# the pictures the README and the desktop metadata show. With --windows, the same for the
# Windows build: the programs of the zip's folder (scripts/windows.sh) under wine on Qt's
# windows platform, with a window manager, each started from a copy of the folder so that
# nothing of the run stays in it.
# Usage: screenshots.sh [--windows] [FOLDER]   (default: docs/screenshots of the clone, or its
# docs/screenshots/windows)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
windows=no
if [ "${1:-}" = --windows ]; then
  windows=yes
  shift
  out=${1:-$top/docs/screenshots/windows}
  "$top/scripts/bootstrap.sh" windows-shots
  "$top/scripts/windows.sh"
  dist=$(find "$top/build-windows/dist" -mindepth 1 -maxdepth 1 -type d | head -n 1)
else
  out=${1:-$top/docs/screenshots}
  "$top/scripts/bootstrap.sh" shots
  "$top/scripts/build.sh" default -DVARN_BUILD_TESTS=OFF -DVARN_BUILD_BENCHMARKS=OFF
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)

work=$(mktemp -d)
server=""
manager=""
program=""
export WINEPREFIX="$work/wine" WINEDEBUG=-all
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ "$windows" = yes ] && wineserver -k 2>/dev/null || true
  [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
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
if [ "$windows" = yes ]; then
  openbox >"$work/openbox.log" 2>&1 &
  manager=$!
  # A wine prefix of the run's own, made before the first game so that its making is not timed.
  wine wineboot --init </dev/null >"$work/wineboot.log" 2>&1
  wineserver -w
fi

# Shoots the game's window as its desktop/scripted_play.sh says: the keys sent once the window is
# up, and the seconds it settles afterwards.
shoot() {
  game=$1
  # shellcheck disable=SC1090
  . "$top/$game/desktop/scripted_play.sh"
  if [ "$windows" = yes ]; then
    cp -r "$dist" "$work/$game"
    (cd "$work/$game" && exec wine "./$game.exe") >"$work/$game.log" 2>&1 &
  else
    if [ ! -x "$top/build/bin/$game" ]; then
      echo "screenshots: $game is not built yet, no picture"
      return
    fi
    home="$work/home-$game"
    mkdir -p "$home"
    (cd "$home" && exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
      XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home" "$top/build/bin/$game") \
      >"$work/$game.log" 2>&1 &
  fi
  program=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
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
  kill "$program" 2>/dev/null || true
  [ "$windows" = yes ] && { wineserver -k 2>/dev/null || true; }
  wait "$program" 2>/dev/null || true
  program=""
  echo "screenshots: $out/$game.png"
}

for game in $("$top/scripts/games.sh"); do
  shoot "$game"
done
