#!/bin/sh
# Starts each installed game from its launcher, under a private X server (offscreen where there
# is no Xvfb), plays it far enough that it writes its hi-score file, and checks that the file
# lies in the player's data folder and nowhere among the installed files.
# Usage: launchers.sh [APPLICATIONS_FOLDER]   (default /usr/share/applications; needs xvfb and
# xdotool for the play)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
apps=${1:-/usr/share/applications}
data=${XDG_DATA_HOME:-$HOME/.local/share}/VARN
work=$(mktemp -d)
server=""
program=""
main=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

x=no
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  x=yes
else
  echo "launchers: no Xvfb or xdotool: the games start offscreen and are not played"
  export QT_QPA_PLATFORM=offscreen
fi

failures=0
fail() {
  echo "launchers: FAIL: $*"
  failures=$((failures + 1))
}

# Sends keys to the game's main window, or with "dialog" first to its newest visible window.
keys() {
  window=$main
  if [ "$1" = dialog ]; then
    shift
    window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | tail -n 1)
  fi
  [ -n "$window" ] || return 0
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  for key in "$@"; do
    xdotool key --window "$window" "$key" 2>/dev/null || true
    sleep 0.2
  done
}

# Waits up to $2 tenths of a second for the file $1, sending the keys after $3 between looks.
wait_for() {
  awaited=$1 tenths=$2
  shift 2
  i=0
  while [ ! -e "$awaited" ] && [ "$i" -lt "$tenths" ]; do
    [ $# -gt 0 ] && keys "$@"
    sleep 0.1
    i=$((i + 1))
  done
  [ -e "$awaited" ]
}

# Plays the game whose facts scripts/games.sh's folder gives in desktop/scripted_play.sh until it
# writes its hi-score file.
play() {
  game=$1
  # shellcheck disable=SC1090
  . "$top/$game/desktop/scripted_play.sh"
  entry=$(grep -l -E "^Exec=(\"?.*/)?$game\"?\$" "$apps"/*.desktop 2>/dev/null | head -n 1)
  if [ -z "$entry" ]; then
    fail "$game: no launcher in $apps"
    return
  fi
  # The launcher names its program by the path it was installed to, quoted where it has a space.
  command=$(sed -n 's/^Exec=//p' "$entry" | head -n 1 | sed 's/^"\(.*\)"$/\1/')
  echo "launchers: $game: $(basename "$entry"): Exec=$command"
  (cd / && exec "$command") >"$work/$game.log" 2>&1 &
  program=$!
  if [ "$x" = yes ]; then
    main=$(timeout 20 xdotool search --sync --onlyvisible --name "$title" | head -n 1)
    if [ -z "$main" ]; then
      fail "$game: no window appeared"
      cat "$work/$game.log"
    else
      sleep 1
      # shellcheck disable=SC2086
      [ -n "$start_keys" ] && keys $start_keys
      # shellcheck disable=SC2086
      wait_for "$data/$score_file" "$play_tenths" $play_keys || true
      # A result in the top three asks for a name: give one and store it.
      sleep 1
      keys dialog T E S T Return
      sleep 1
    fi
  else
    sleep 3
    kill -0 "$program" 2>/dev/null || fail "$game: the program did not keep running"
  fi
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=""
  # What the program said on its way, Qt's warnings among it.
  sed "s/^/launchers: $game says: /" "$work/$game.log"
  if [ "$x" = yes ]; then
    if [ -f "$data/$score_file" ]; then
      echo "launchers: $game: $data/$score_file, $(wc -c <"$data/$score_file") bytes"
    else
      fail "$game: no $score_file in $data"
    fi
  fi
}

games=$("$top/scripts/games.sh")
for game in $games; do
  play "$game"
done

# Nothing the games wrote lies among the installed files.
for game in $games; do
  # shellcheck disable=SC1090
  . "$top/$game/desktop/scripted_play.sh"
  for folder in /usr/games /usr/bin /usr/share/varn /usr/local/games /usr/local/bin \
    "$HOME/.local/bin"; do
    [ -e "$folder/$score_file" ] && fail "$score_file was written into $folder"
  done
done
ls -l "$data" 2>/dev/null || true
echo "launchers: $failures failed"
[ "$failures" -eq 0 ]
