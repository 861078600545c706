#!/bin/sh
# Kelvo's main-window figure: the longest cascade drawn in the window with Wait off. The start-up
# figures are bench/kelvo_startup.sh's.
# Usage: bench/kelvo_window.sh [build folder] [xvfb|offscreen]   (defaults: build, xvfb)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
mode=${2:-xvfb}
targets="kelvo_window_bench kelvo_tune_files kelvo_files"
. "$top/bench/window_bench.sh"

echo "== longest cascade ($mode): 14 rounds, Wait off, 5 repetitions of 20"
"$build/bench/kelvo_window_bench" --benchmark_repetitions=5 --benchmark_format=json \
  >"$scratch/cascade.json"
window_figures "$scratch/cascade.json" --unit ms --width 22 \
  --figure "cascade in the window" BM_LongestCascadeInTheWindow \
  --counter "its drawing" BM_LongestCascadeInTheWindow drawing_ms \
  --figure "14 bare pauses" BM_FourteenBarePauses \
  --ratio "ratio window / bare" BM_LongestCascadeInTheWindow BM_FourteenBarePauses
