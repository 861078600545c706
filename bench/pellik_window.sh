#!/bin/sh
# Pellik's main-window figures: a hit by click and by the digit key, drawn, beside a bare Qt
# window setting as many labels; a miss up to its drawn game-over dialog, with the hi-score file
# only read and with a new worst run of misses saved, beside a bare dialog.
# Pellik has no timer, so these presses are its only timed paths. The start-up figures are
# bench/kelvo_startup.sh build 11 pellik.
# Usage: bench/pellik_window.sh [build folder] [xvfb|offscreen]   (defaults: build, xvfb)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
mode=${2:-xvfb}
targets=pellik_window_bench
. "$top/bench/window_bench.sh"

echo "== a press in Pellik's window ($mode), 9 repetitions: median (range)"
"$build/bench/pellik_window_bench" --benchmark_repetitions=9 --benchmark_format=json \
  >"$scratch/press.json"
window_figures "$scratch/press.json" --width 20 \
  --pair "hit by click" BM_HitByClick BM_BareClickSettingFourLabels \
  --pair "hit by digit key" BM_HitByDigitKey BM_BareClickSettingFourLabels \
  --pair "miss, file read" BM_MissToShownGameOverDialog/saved:0 BM_BareDialogShown \
  --pair "miss, new worst saved" BM_MissToShownGameOverDialog/saved:1 BM_BareDialogShown
