#!/bin/sh
# Kelvo's main-window figure: the longest cascade drawn in the window with Wait off. The start-up
# figures are bench/kelvo_startup.sh's.
# Usage: bench/kelvo_window.sh [build folder] [xvfb|offscreen]   (defaults: build, xvfb)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
mode=${2:-xvfb}
if [ "$mode" = xvfb ] && [ -z "${KELVO_BENCH_INSIDE:-}" ]; then
  cmake --build "$build" --target kelvo_window_bench kelvo_tune_files kelvo_files >/dev/null
  KELVO_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" xvfb
fi
if [ "$mode" = offscreen ]; then
  cmake --build "$build" --target kelvo_window_bench kelvo_tune_files kelvo_files >/dev/null
  export QT_QPA_PLATFORM=offscreen
fi

# The window bench loads no settings but keeps them out of the user's home all the same.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" XDG_RUNTIME_DIR="$scratch"

echo "== longest cascade ($mode): 14 rounds, Wait off, 5 repetitions of 20"
"$build/bench/kelvo_window_bench" --benchmark_repetitions=5 --benchmark_format=json \
  >"$scratch/cascade.json"
python3 - "$scratch/cascade.json" <<'PY'
import json, statistics, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
def figures(prefix, field):
    values = [b[field] for b in runs if b["name"].startswith(prefix)]
    return statistics.median(values), min(values), max(values)
window = figures("BM_LongestCascadeInTheWindow", "real_time")
drawing = figures("BM_LongestCascadeInTheWindow", "drawing_ms")
bare = figures("BM_FourteenBarePauses", "real_time")
for name, (median, low, high) in (("cascade in the window", window), ("its drawing", drawing),
                                  ("14 bare pauses", bare)):
    print(f"{name:22s} {median:7.1f} ms ({low:.1f} to {high:.1f})")
print(f"{'ratio window / bare':22s} {window[0] / bare[0]:7.2f}")
PY
