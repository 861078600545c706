#!/bin/sh
# Zindo's window figures: one tick (five targets moved, the lines recoloured, the labels set, the
# window painted) and one shot, beside the same change made to bare Qt widgets; then the ticks'
# lateness at level ∞ (100 ms) over a run, beside a bare precise timer run as long. The start-up
# figures are bench/kelvo_startup.sh's (with the game zindo).
# Usage: bench/zindo_window.sh [build folder] [seconds of ticks] [xvfb|offscreen]
#   (defaults: build, 30, xvfb)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
seconds=${2:-30}
mode=${3:-xvfb}
targets="zindo_window_bench zindo_tick_probe"
. "$top/bench/window_bench.sh"

echo "== a tick and a shot in the window ($mode), 9 repetitions of 2000: median (range)"
"$build/bench/zindo_window_bench" --benchmark_repetitions=9 --benchmark_format=json \
  >"$scratch/window.json" 2>/dev/null
window_figures "$scratch/window.json" --bare "the bare widgets" \
  --times "tick in the window" BM_TickInTheWindow BM_BareWidgetsMoved \
  --times "shot in the window" BM_ShotInTheWindow BM_BareWidgetsMoved \
  --times "bare widgets moved" BM_BareWidgetsMoved BM_BareWidgetsMoved

echo "== the ticks' lateness against the 100 ms beat ($mode), ${seconds} s each"
"$build/bench/zindo_tick_probe" "$seconds" 2>/dev/null
