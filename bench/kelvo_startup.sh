#!/bin/sh
# A game's start beside a bare Qt window, Kelvo's unless another is named: exec to the first
# painted window (wall clock, and the processor time, steadier on a busy machine) and peak
# memory, in alternating runs with a fresh home each (medians, ranges, the ratio to the bare
# window), the libraries mapped at that paint,
# and the instructions until it (callgrind, where valgrind is installed); then, for kelvo, Start
# (F5) with music on in the real program, and the first play with music on through the null sink.
# The runs themselves are bench/startup_runs.py's, shared with bench/games_startup.sh, which
# puts all four games in one table.
# Usage: bench/kelvo_startup.sh [build folder] [pairs] [game]   (defaults: build, 11, kelvo;
# pairs at least 7)
# KELVO_BEFORE=/path/to/an/older/build/of/the/game adds that program to every round, for a
# before-and-after figure from the same run. Needs xvfb (xvfb-run).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
pairs=${2:-11}
game=${3:-kelvo}
if [ "$pairs" -lt 7 ]; then
  echo "at least 7 pairs" >&2
  exit 2
fi
if [ -z "${KELVO_BENCH_INSIDE:-}" ]; then
  if [ "$game" = kelvo ]; then
    cmake --build "$build" --target kelvo bare_window first_paint_shim kelvo_first_play_probe \
      kelvo_tune_files kelvo_files >/dev/null
  else
    cmake --build "$build" --target "$game" bare_window first_paint_shim >/dev/null
  fi
  KELVO_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$pairs" \
    "$game"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

PYTHONPATH="$top/bench" python3 - "$build" "$pairs" "$scratch" "${KELVO_BEFORE:-}" "$game" <<'PY'
import os, subprocess, sys, tempfile
from startup_runs import Runner, have_valgrind, median, summary
build, pairs, scratch, before, game = (sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4],
                                       sys.argv[5])
runner = Runner(build, scratch)
programs = [("bare Qt window", os.path.join(build, "bench", "bare_window")),
            (game, os.path.join(build, "bin", game))]
if before:
    programs.append((game + " before", before))

for _, command in programs:
    runner.run([command])  # warm the file cache
samples = {name: [] for name, _ in programs}
for _ in range(pairs):
    for name, command in programs:
        samples[name].append(runner.run([command]))

print(f"== exec to first painted window, {pairs} alternating rounds: median (range)")
bare = samples["bare Qt window"]
bare_ms = median(s["ms"] for s in bare)
bare_kb = median(s["maxrss-kb"] for s in bare)
bare_cpu = median(s["cpu-us"] for s in bare)
for name, _ in programs:
    runs = samples[name]
    ms = median(s["ms"] for s in runs)
    kb = median(s["maxrss-kb"] for s in runs)
    cpu = median(s["cpu-us"] for s in runs)
    print(f"{name:15s} {summary([s['ms'] for s in runs], 'ms'):>24s}  x{ms / bare_ms:4.2f}   "
          f"processor {summary([s['cpu-us'] for s in runs], 'ms', 1e-3)}  x{cpu / bare_cpu:4.2f}   "
          f"peak {summary([s['maxrss-kb'] for s in runs], 'MiB', 1 / 1024)}  x{kb / bare_kb:4.2f}   "
          f"libraries {median(s['libraries'] for s in runs):3.0f}   "
          f"FluidSynth mapped in {sum(s['fluidsynth'] for s in runs)}/{len(runs)}")

# Instructions are counted the same however busy the machine is.
if have_valgrind():
    print("\n== instructions until the first painted window (callgrind, music off)")
    counts = {name: runner.instructions([command]) for name, command in programs}
    for name, _ in programs:
        print(f"{name:15s} {counts[name] / 1e6:7.1f} M  x{counts[name] / counts['bare Qt window']:4.2f}")

if game != "kelvo":
    sys.exit(0)

print(f"\n== Start (F5) with music on in the real program, {pairs} runs each: median (range)")
print("   (the sound output here is whatever this machine has; without one the play is silent)")
for delay, label in (("1000", "1 s after the paint"), ("0", "right at the paint")):
    for name, command in programs[1:]:
        runs = [runner.run([command], {"FIRST_PAINT_THEN_START": delay}) for _ in range(pairs)]
        print(f"{name:15s} {label:20s} Start {summary([s['start-ns'] for s in runs], 'ms', 1e-6)}"
              f"   resident before Start "
              f"{summary([s['rss-before-start-kb'] for s in runs], 'MiB', 1 / 1024)}"
              f"   after {summary([s['rss-after-start-kb'] for s in runs], 'MiB', 1 / 1024)}")

print(f"\n== first PlayMidi through the null sink, {pairs} runs each: median (range)")
probe = os.path.join(build, "bench", "kelvo_first_play_probe")
tune = os.path.join(build, "bin", "KELVO1.MID")
for mode in ("cold", "at-once", "prepared", "new-game"):
    runs = []
    for _ in range(pairs):
        out = subprocess.run([probe, tune, mode], capture_output=True, text=True, check=True,
                             env=dict(os.environ, HOME=tempfile.mkdtemp(dir=scratch))).stdout
        runs.append(float(dict(line.split() for line in out.splitlines())["first-play-ms"]))
    print(f"{mode:10s} {summary(runs, 'ms')}")
PY
