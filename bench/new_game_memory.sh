#!/bin/sh
# What a long run of games costs in memory: each game's main window played to its end and
# retried 300 times (Pellik retries in the same window), beside a bare Qt window made afresh as
# often in the same way. The goal: from game 50 to game 300 the private memory (anonymous pages)
# of each game grows by at most 256 kB. Each is run several times; the figures are the median
# growth with its range, per game and as a share of the goal, beside the bare window's.
# The windows go to a private X server when there is one (the window system's own caches grow
# with the windows made, which the offscreen platform never shows), else to the offscreen one.
# Usage: bench/new_game_memory.sh [build folder] [runs]   (default: build, 3)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-3}
cmake --build "$build" --target new_game_memory_probe >/dev/null
probe="$build/bench/new_game_memory_probe"
scratch=$(mktemp -d)
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" XDG_RUNTIME_DIR="$scratch"
if command -v Xvfb >/dev/null; then
  display=:$(( $$ % 200 + 300 ))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  server=$!
  sleep 1
  export DISPLAY="$display" QT_QPA_PLATFORM=xcb
  echo "platform: xcb on a private X server"
else
  export QT_QPA_PLATFORM=offscreen
  echo "platform: offscreen (no Xvfb: the window system's caches are not measured)"
fi

games="bare $("$top/scripts/games.sh" | tr '\n' ' ')"
for game in $games; do
  run=1
  while [ "$run" -le "$runs" ]; do
    "$probe" "$game" 300 2>/dev/null >"$scratch/$game.$run" || {
      echo "$game: run $run did not finish" >&2
      exit 1
    }
    run=$((run + 1))
  done
done

# shellcheck disable=SC2086
python3 - "$scratch" "$runs" $games <<'PYTHON'
import statistics
import sys

scratch, runs, games = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
goal_kb = 256


def growth(game, run):
    anon = {}
    for line in open(f"{scratch}/{game}.{run}"):
        words = line.split()
        anon[int(words[1])] = int(words[3])
    return anon[300] - anon[50]


def figures(game):
    grown = sorted(growth(game, run) for run in range(1, runs + 1))
    return statistics.median(grown), grown[0], grown[-1]


bare, _, _ = figures("bare")
failed = False
print(f"private memory grown from game 50 to game 300, median (range) of {runs} runs")
for game in games:
    median, low, high = figures(game)
    per_game = median * 1024 / 250
    share = median / goal_kb
    over = "" if high <= goal_kb or game == "bare" else "   over the goal"
    failed = failed or bool(over)
    print(f"  {game:<7} {median:6.0f} kB ({low}..{high})  {per_game:6.0f} B a game"
          f"  {share:5.2f} of the goal  ({median - bare:+.0f} kB beside the bare window){over}")
sys.exit(1 if failed else 0)
PYTHON
