#!/bin/sh
# Kelvo's main-window figures: time from exec to the first painted Form1 and peak memory, beside
# a bare Qt window built the same way (the ratio is the figure), and the longest cascade drawn
# in the window with Wait off.
# Usage: bench/kelvo_window.sh [build folder] [xvfb|offscreen]   (defaults: build, xvfb)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
mode=${2:-xvfb}
if [ "$mode" = xvfb ] && [ -z "${KELVO_BENCH_INSIDE:-}" ]; then
  cmake --build "$build" --target kelvo_startup_probe bare_window_probe kelvo_window_bench \
    kelvo_tune_files kelvo_help_file >/dev/null
  KELVO_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" xvfb
fi
if [ "$mode" = offscreen ]; then
  cmake --build "$build" --target kelvo_startup_probe bare_window_probe kelvo_window_bench \
    kelvo_tune_files kelvo_help_file >/dev/null
  export QT_QPA_PLATFORM=offscreen
fi

# The probes load no settings but keep them out of the user's home all the same.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" XDG_RUNTIME_DIR="$scratch"

echo "== start-up ($mode), median of 15 runs each"
python3 - "$build/bench/kelvo_startup_probe" "$build/bin" "$build/bench/bare_window_probe" <<'PY'
import statistics, subprocess, sys, time
kelvo, folder, bare = sys.argv[1:4]

def run(command):
    start = time.time_ns()
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    fields = dict(line.split() for line in out.splitlines() if line.strip())
    return (int(fields["first-paint-ns"]) - start) / 1e6, int(fields["maxrss-kb"])

# The two programs take turns, so a machine busy for a while slows both alike.
runs = {"kelvo": [kelvo, folder], "bare Qt window": [bare]}
samples = {name: [] for name in runs}
for command in runs.values():
    run(command)  # warm the file cache
for _ in range(15):
    for name, command in runs.items():
        samples[name].append(run(command))
figures = {}
for name, taken in samples.items():
    ms = [s[0] for s in taken]
    kb = [s[1] / 1024 for s in taken]
    figures[name] = (statistics.median(ms), statistics.median(kb))
    print(f"{name:15s} exec to first paint {statistics.median(ms):7.1f} ms "
          f"({min(ms):.1f} to {max(ms):.1f})   peak memory {statistics.median(kb):6.1f} MiB "
          f"({min(kb):.1f} to {max(kb):.1f})")
k, b = figures["kelvo"], figures["bare Qt window"]
print(f"{'ratio':15s} {'':19s}{k[0] / b[0]:7.2f}{'':39s}{k[1] / b[1]:6.2f}")
PY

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
