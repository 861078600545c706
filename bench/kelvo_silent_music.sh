#!/bin/sh
# What Kelvo's music costs on a machine with no sound output: the program as the player starts
# it, its window left up for 4 s (when the music's look ahead runs), then Start (F5) with music
# on and 10 s of play left alone. Figures: resident and anonymous memory once the window is up,
# whether FluidSynth is loaded and how many shared libraries are, and the wake-ups a second of
# all the program's threads while it plays. Beside it in the same rounds: the same program with
# music off, the floor nothing can go below. Medians and ranges over the rounds.
# KELVO_BEFORE=/path/to/an/older/program/folder adds that folder's kelvo to every round.
# Needs Xvfb, a window manager (openbox) and xdotool, to press F5 as the player does.
# Usage: bench/kelvo_silent_music.sh [build folder] [rounds]   (default: build, 5)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
rounds=${2:-5}
cmake --build "$build" --target kelvo kelvo_tune_files varn_mci_fluidsynth >/dev/null
scratch=$(mktemp -d)
server=""
manager=""
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM
display=:$(( $$ % 200 + 500 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
sleep 1
export DISPLAY="$display"
openbox >/dev/null 2>&1 &
manager=$!
sleep 1

python3 - "$build/bin/kelvo" "${KELVO_BEFORE:+$KELVO_BEFORE/kelvo}" "$rounds" "$scratch" <<'PYTHON'
import glob
import os
import statistics
import subprocess
import sys
import time

program, before, rounds, scratch = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
entrants = [("music off", program, False), ("music on", program, True)]
if before:
    entrants.append(("music on, before", before, True))


def status(pid, key):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith(key + ":"):
            return int(line.split()[1])
    return 0


def anonymous(pid):
    for line in open(f"/proc/{pid}/smaps_rollup"):
        if line.startswith("Anonymous:"):
            return int(line.split()[1])
    return 0


def libraries(pid):
    paths = {line.split()[-1] for line in open(f"/proc/{pid}/maps") if ".so" in line}
    return len(paths), any("libfluidsynth" in path for path in paths)


def switches(pid):
    total = 0
    for task in glob.glob(f"/proc/{pid}/task/*/status"):
        for line in open(task):
            if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                total += int(line.split()[1])
    return total


def run(path, music, index):
    home = os.path.join(scratch, f"home{index}")
    os.makedirs(os.path.join(home, ".config", "VARN"))
    with open(os.path.join(home, ".config", "VARN", "KELVO.conf"), "w") as conf:
        conf.write(f"[General]\nMUSIC={'True' if music else 'False'}\n")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_RUNTIME_DIR=home)
    env.pop("PULSE_SERVER", None)
    process = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(4)
        shown = {"rss": status(process.pid, "VmRSS"), "anon": anonymous(process.pid)}
        shown["libraries"], shown["fluidsynth"] = libraries(process.pid)
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 str(process.pid), "--class", "kelvo"],
                                capture_output=True, text=True, timeout=20).stdout.split()[0]
        subprocess.run(["xdotool", "windowactivate", "--sync", window], timeout=20)
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "--window", window, "F5"], timeout=20)
        time.sleep(2)
        first = switches(process.pid)
        time.sleep(10)
        shown["wakeups"] = (switches(process.pid) - first) / 10
        shown["fluidsynth played"] = libraries(process.pid)[1]
        return shown
    finally:
        process.kill()
        process.wait()


figures = {name: [] for name, _, _ in entrants}
index = 0
for round_ in range(rounds):
    order = entrants if round_ % 2 == 0 else list(reversed(entrants))
    for name, path, music in order:
        index += 1
        figures[name].append(run(path, music, index))


def cell(values, unit=""):
    values = sorted(values)
    return f"{statistics.median(values):g}{unit} ({values[0]:g}..{values[-1]:g})"


print(f"Kelvo with no sound output, median (range) of {rounds} rounds")
print(f"{'':18} {'RSS kB':>22} {'anonymous kB':>22} {'libraries':>14} {'FluidSynth':>11}"
      f" {'wake-ups/s playing':>22}")
floor = statistics.median(run["wakeups"] for run in figures["music off"])
for name, _, _ in entrants:
    runs = figures[name]
    loaded = sum(1 for run in runs if run["fluidsynth"] or run["fluidsynth played"])
    print(f"{name:18} {cell([r['rss'] for r in runs]):>22} {cell([r['anon'] for r in runs]):>22}"
          f" {cell([r['libraries'] for r in runs]):>14} {f'{loaded}/{rounds}':>11}"
          f" {cell([r['wakeups'] for r in runs]):>22}")
off_rss = statistics.median(run["rss"] for run in figures["music off"])
for name, _, _ in entrants[1:]:
    rss = statistics.median(run["rss"] for run in figures[name])
    wakeups = statistics.median(run["wakeups"] for run in figures[name])
    print(f"{name}: RSS {rss / off_rss:.3f} of music off, wake-ups {wakeups - floor:+g}/s beside it")
PYTHON
