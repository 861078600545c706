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
if [ -z "${ZINDO_BENCH_INSIDE:-}" ]; then
  cmake --build "$build" --target zindo_window_bench zindo_tick_probe >/dev/null
  if [ "$mode" = xvfb ]; then
    ZINDO_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$seconds" xvfb
  fi
  export QT_QPA_PLATFORM=offscreen
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" XDG_RUNTIME_DIR="$scratch"

echo "== a tick and a shot in the window ($mode), 9 repetitions of 2000: median (range)"
"$build/bench/zindo_window_bench" --benchmark_repetitions=9 --benchmark_format=json \
  >"$scratch/window.json" 2>/dev/null
python3 - "$scratch/window.json" <<'PY'
import json, statistics, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
def times(prefix):
    return [b["real_time"] for b in runs if b["name"].startswith(prefix)]
bare = times("BM_BareWidgetsMoved")
for name, prefix in (("tick in the window", "BM_TickInTheWindow"),
                     ("shot in the window", "BM_ShotInTheWindow"),
                     ("bare widgets moved", "BM_BareWidgetsMoved")):
    values = times(prefix)
    ratios = [v / b for v, b in zip(values, bare)]
    print(f"{name:20s} {statistics.median(values):7.1f} us ({min(values):.1f}-{max(values):.1f})"
          f"   x{statistics.median(ratios):4.2f} of the bare widgets"
          f" ({min(ratios):.2f}-{max(ratios):.2f})")
PY

echo "== the ticks' lateness against the 100 ms beat ($mode), ${seconds} s each"
"$build/bench/zindo_tick_probe" "$seconds" 2>/dev/null
