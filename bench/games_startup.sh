#!/bin/sh
# Every game's start beside a bare Qt window built the same way, in one table: exec to the first
# painted window (wall clock, and the processor time, steadier on a busy machine), peak memory
# and what it is made of at the paint, the processor time of the next 10 s left alone (no game
# started), and the instructions until the paint (callgrind, where valgrind is installed).
# Each game runs in rounds with a bare window of its own, the order turned round from round to
# round and from game to game, a fresh home each run; medians, ranges and the ratio to the bare
# window. Then Kelvo with a game started and music on, its music in the real-time null sink.
# Usage: bench/games_startup.sh [build folder] [rounds] [game ...]
#   (defaults: build, 7, all four; rounds at least 7)
# GAMES_BEFORE=/path/to/an/older/program/folder adds that folder's programs to every round, for
# a before-and-after figure from the same run; IDLE_SECONDS=0 leaves out the idle figures (a
# quicker run). The wall clock wants a quiet machine: the load average is printed with the
# table. Needs xvfb (xvfb-run).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
rounds=${2:-7}
if [ $# -gt 2 ]; then
  shift 2
  games=$*
else
  games=$("$top/scripts/games.sh" | tr "\n" " ")
fi
if [ "$rounds" -lt 7 ]; then
  echo "at least 7 rounds" >&2
  exit 2
fi
if [ -z "${GAMES_BENCH_INSIDE:-}" ]; then
  # shellcheck disable=SC2086
  cmake --build "$build" --target $games bare_window first_paint_shim kelvo_null_sink_program \
    kelvo_tune_files kelvo_files >/dev/null
  # shellcheck disable=SC2086
  GAMES_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$rounds" \
    $games
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

PYTHONPATH="$top/bench" python3 - "$build" "$rounds" "$scratch" "${GAMES_BEFORE:-}" \
  "${IDLE_SECONDS:-10}" $games <<'PY'
import os, sys
from startup_runs import Runner, have_valgrind, load_average, median, summary

build, rounds, scratch, before, idle = (sys.argv[1], int(sys.argv[2]), sys.argv[3],
                                        sys.argv[4], int(sys.argv[5]))
games = sys.argv[6:]
runner = Runner(build, scratch)
bare = os.path.join(build, "bench", "bare_window")
idle_env = {"FIRST_PAINT_THEN_IDLE": str(idle * 1000)} if idle > 0 else {}

def entrants(game):
    found = [("bare Qt window", bare), (game, os.path.join(build, "bin", game))]
    if before:
        found.append((game + " before", os.path.join(before, game)))
    return found

start_load = load_average()
for game in games:
    for _, command in entrants(game):
        runner.run([command])  # warm the file cache
samples = {}
for r in range(rounds):
    for g, game in enumerate(games):
        line = entrants(game)
        turn = (r + g) % len(line)
        for name, command in line[turn:] + line[:turn]:
            samples.setdefault((game, name), []).append(runner.run([command], idle_env))
end_load = load_average()

counts = {}
if have_valgrind():
    counts["bare Qt window"] = runner.instructions([bare])
    for game in games:
        for name, command in entrants(game)[1:]:
            counts[name] = runner.instructions([command])

def percent(run, key):
    return 100.0 * run[key] * 1000 / run["idle-ns"]

print(f"## Start-up beside a bare Qt window: {rounds} rounds a game, medians (ranges)")
print(f"load average {start_load} at the start, {end_load} at the end\n")
header = ["program", "exec → first paint", "×", "processor", "×", "peak RSS", "×",
          "own / file pages"]
if idle:
    header += [f"idle CPU {idle} s", "from 1 s on"]
if counts:
    header += ["instructions", "×"]
print("| " + " | ".join(header) + " |")
print("|" + "---|" * len(header))
for game in games:
    base = samples[(game, "bare Qt window")]
    base_ms = median(s["ms"] for s in base)
    base_cpu = median(s["cpu-us"] for s in base)
    base_kb = median(s["maxrss-kb"] for s in base)
    for name, _ in entrants(game):
        runs = samples[(game, name)]
        cells = [name if name != "bare Qt window" else f"bare Qt window (beside {game})",
                 summary([s["ms"] for s in runs], "ms"),
                 f"{median(s['ms'] for s in runs) / base_ms:.2f}",
                 summary([s["cpu-us"] for s in runs], "ms", 1e-3),
                 f"{median(s['cpu-us'] for s in runs) / base_cpu:.2f}",
                 summary([s["maxrss-kb"] for s in runs], "MiB", 1 / 1024),
                 f"{median(s['maxrss-kb'] for s in runs) / base_kb:.2f}",
                 f"{median(s['anon-kb'] for s in runs) / 1024:.1f} / "
                 f"{median(s['file-kb'] for s in runs) / 1024:.1f} MiB"]
        if idle:
            cells += [summary([percent(s, "idle-cpu-us") for s in runs], "%", digits=2),
                      summary([percent(s, "idle-settled-cpu-us") for s in runs], "%",
                              digits=2)]
        if counts:
            key = name if name != "bare Qt window" else "bare Qt window"
            cells += [f"{counts[key] / 1e6:.1f} M",
                      f"{counts[key] / counts['bare Qt window']:.2f}"]
        print("| " + " | ".join(cells) + " |")

if "kelvo" in games and idle:
    program = os.path.join(build, "bench", "kelvo_null_sink_program")
    folder = os.path.join(build, "bin")
    runs = [runner.run([program, folder], dict(idle_env, FIRST_PAINT_THEN_START="1000"))
            for _ in range(rounds)]
    print(f"\nkelvo with a game started (Start 1 s after the first paint) and music on, in the "
          f"null sink, {rounds} runs: processor time over the next {idle} s "
          f"{summary([percent(s, 'idle-cpu-us') for s in runs], '%', digits=2)} of one core, "
          f"the interface thread "
          f"{summary([percent(s, 'idle-interface-cpu-us') for s in runs], '%', digits=2)}")
PY
