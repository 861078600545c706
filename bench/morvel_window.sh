#!/bin/sh
# Morvel's main-window figures: one press (five tiles rotated, the board recoloured, the count
# shown) and one clock tick, each until painted, beside a bare Qt window that sets and paints as
# many labels (the ratio is the figure).
# Usage: bench/morvel_window.sh [build folder] [xvfb|offscreen]   (defaults: build, xvfb)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
mode=${2:-xvfb}
if [ "$mode" = xvfb ] && [ -z "${MORVEL_BENCH_INSIDE:-}" ]; then
  cmake --build "$build" --target morvel_window_bench >/dev/null
  MORVEL_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" xvfb
fi
if [ "$mode" = offscreen ]; then
  cmake --build "$build" --target morvel_window_bench >/dev/null
  export QT_QPA_PLATFORM=offscreen
fi

# The window writes nothing in the benchmark, but keeps out of the user's home all the same.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" XDG_RUNTIME_DIR="$scratch"

echo "== a press and a tick in Morvel's window ($mode), 9 repetitions: median (range)"
"$build/bench/morvel_window_bench" --benchmark_repetitions=9 --benchmark_format=json \
  >"$scratch/window.json"
python3 - "$scratch/window.json" <<'PY'
import json, statistics, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
def figures(name):
    values = [b["real_time"] for b in runs if b["name"].split("/")[0] == name]
    return statistics.median(values), min(values), max(values)
for label, name, baseline in (("press", "BM_PressInTheWindow", "BM_BarePress"),
                              ("clock tick", "BM_TickInTheWindow", "BM_BareTick")):
    (median, low, high), (bare, bare_low, bare_high) = figures(name), figures(baseline)
    print(f"{label:11s} {median:8.1f} us ({low:.1f} to {high:.1f})   bare {bare:7.1f} us "
          f"({bare_low:.1f} to {bare_high:.1f})   ratio {median / bare:5.2f}")
PY
