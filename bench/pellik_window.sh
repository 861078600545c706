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
if [ "$mode" = xvfb ] && [ -z "${PELLIK_BENCH_INSIDE:-}" ]; then
  cmake --build "$build" --target pellik_window_bench >/dev/null
  PELLIK_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" xvfb
fi
if [ "$mode" = offscreen ]; then
  cmake --build "$build" --target pellik_window_bench >/dev/null
  export QT_QPA_PLATFORM=offscreen
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" XDG_RUNTIME_DIR="$scratch"

echo "== a press in Pellik's window ($mode), 9 repetitions: median (range)"
"$build/bench/pellik_window_bench" --benchmark_repetitions=9 --benchmark_format=json \
  >"$scratch/press.json"
python3 - "$scratch/press.json" <<'PY'
import json, statistics, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
def figures(name):
    values = [b["real_time"] for b in runs if b["run_name"].removesuffix("/real_time") == name]
    return statistics.median(values), min(values), max(values)
pairs = (("hit by click", "BM_HitByClick", "BM_BareClickSettingFourLabels"),
         ("hit by digit key", "BM_HitByDigitKey", "BM_BareClickSettingFourLabels"),
         ("miss, file read", "BM_MissToShownGameOverDialog/saved:0", "BM_BareDialogShown"),
         ("miss, new worst saved", "BM_MissToShownGameOverDialog/saved:1", "BM_BareDialogShown"))
for label, name, baseline in pairs:
    (median, low, high), (bare, bare_low, bare_high) = figures(name), figures(baseline)
    print(f"{label:20s} {median:8.1f} us ({low:.1f} to {high:.1f})   bare {bare:7.1f} us "
          f"({bare_low:.1f} to {bare_high:.1f})   ratio {median / bare:5.2f}")
PY
