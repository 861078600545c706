#!/bin/sh
# Morvel's main-window figures: one press (five tiles rotated, the board recoloured, the count
# shown) and one clock tick, each until painted, beside a bare Qt window that sets and paints as
# many labels (the ratio is the figure).
# Usage: bench/morvel_window.sh [build folder] [xvfb|offscreen]   (defaults: build, xvfb)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
mode=${2:-xvfb}
targets=morvel_window_bench
. "$top/bench/window_bench.sh"

echo "== a press and a tick in Morvel's window ($mode), 9 repetitions: median (range)"
"$build/bench/morvel_window_bench" --benchmark_repetitions=9 --benchmark_format=json \
  >"$scratch/window.json"
window_figures "$scratch/window.json" --width 11 \
  --pair "press" BM_PressInTheWindow BM_BarePress \
  --pair "clock tick" BM_TickInTheWindow BM_BareTick
