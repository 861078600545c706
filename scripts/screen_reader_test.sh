#!/bin/sh
# The screen-reader check on a bus of its own: a virtual display, a private session bus and the
# accessibility bus on it, then screen_reader_check.py over every game. Where any of them cannot
# be had, the check is skipped (exit 77): a line ending in ": Skipped", then the reason.
# Usage: screen_reader_test.sh PROGRAM_FOLDER SHOW_TOOL GAME...
set -eu
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "screen-reader check: Skipped"
  echo "$*"
  exit 77
}

python=""
for candidate in /usr/bin/python3 python3; do
  if command -v "$candidate" >/dev/null 2>&1 &&
    "$candidate" -c 'import pyatspi' >/dev/null 2>&1; then
    python=$candidate
    break
  fi
done
[ -n "$python" ] || skip "no Python with pyatspi (python3-pyatspi)"
command -v Xvfb >/dev/null 2>&1 || skip "no Xvfb (xvfb)"
command -v dbus-daemon >/dev/null 2>&1 || skip "no dbus-daemon (dbus)"
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || skip "no at-spi-bus-launcher (at-spi2-core)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/screen-reader-bus.XXXXXX")
pids=""
cleanup() {
  for pid in $pids; do
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

# The display server picks a free display and tells its number once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
pids="$pids $!"
tries=0
while [ ! -s "$scratch/display" ]; do
  tries=$((tries + 1))
  [ $tries -le 100 ] || skip "Xvfb did not start: $(tail -n 1 "$scratch/xvfb.log")"
  sleep 0.1
done
DISPLAY=:$(head -n 1 "$scratch/display")
export DISPLAY

mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR=$scratch/runtime
export XDG_RUNTIME_DIR
if ! dbus-daemon --session --fork --nopidfile --address="unix:path=$scratch/bus" \
  --print-pid=4 4>"$scratch/bus.pid" >/dev/null 2>"$scratch/dbus.log"; then
  skip "no session bus: $(tail -n 1 "$scratch/dbus.log")"
fi
pids="$pids $(cat "$scratch/bus.pid")"
DBUS_SESSION_BUS_ADDRESS=unix:path=$scratch/bus
export DBUS_SESSION_BUS_ADDRESS

"$launcher" --launch-immediately >"$scratch/launcher.log" 2>&1 &
pids="$pids $!"
tries=0
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ $tries -le 100 ] || skip "the accessibility bus did not start: $(tail -n 1 "$scratch/launcher.log")"
  sleep 0.1
done

"$python" "$here/screen_reader_check.py" "$@"
