#!/bin/bash
# Runs each game under a private X server with a small real window manager (openbox) and reads,
# for every main window and dialog, what the window manager is told and what it offers: the Motif
# hints (functions and decorations), the allowed actions, and the window a dialog is transient
# for. Also minimises and clicks a main window under its dialogs, as a player would.
# Usage: check_window_manager.sh PROGRAM_FOLDER   (exits 77, skipped, without Xvfb or openbox)
set -u
programs=$1

for tool in Xvfb openbox xdotool xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window manager: Skipped"
    echo "$tool is not installed (scripts/bootstrap.sh test installs it)"
    exit 77
  fi
done

export LANG=C.UTF-8
work=$(mktemp -d)
server=""
manager=""
game_pid=""
passed=0
failed=0
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$manager" ] && kill "$manager" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "the X server did not start:"
  cat "$work/xvfb.log"
  exit 1
fi
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY
mkdir -p "$work/wm-home"
HOME="$work/wm-home" openbox --sm-disable >"$work/openbox.log" 2>&1 &
manager=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

pass() { passed=$((passed + 1)); }
fail() {
  failed=$((failed + 1))
  echo "FAIL $*"
}

# The windows the manager manages now, as 0x... ids.
clients() { xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ','; }

# Waits for a window the manager has taken on since the list BEFORE and prints its id.
new_window() {
  local before=$1 w
  for _ in $(seq 100); do
    for w in $(clients); do
      case " $before " in *" $w "*) ;; *)
        if xprop -id "$w" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q ' = '; then
          echo "$w"
          return 0
        fi
        ;;
      esac
    done
    sleep 0.1
  done
  return 1
}

motif() { xprop -id "$1" -notype _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.* = //p'; }
allowed() { xprop -id "$1" -notype _NET_WM_ALLOWED_ACTIONS 2>/dev/null | sed -n 's/.* = //p'; }
owner() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*# //p'; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
active() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*# //p' | tr -d ','; }

# expect_hints WHAT WINDOW "FUNCTIONS DECORATIONS": the Motif hints name exactly these.
expect_hints() {
  local what=$1 w=$2 want
  want="0x3, ${3/ /, }, 0x0, 0x0"
  if [ "$(motif "$w")" = "$want" ]; then pass; else
    fail "$what: Motif hints '$(motif "$w")', wanted '$want'"
  fi
}

# expect_actions WHAT WINDOW "OFFERED..." "NOT OFFERED...": the manager's allowed actions.
expect_actions() {
  local what=$1 w=$2 action actions
  actions=$(allowed "$w")
  for action in $3; do
    case "$actions" in *"_NET_WM_ACTION_$action"*) pass ;; *) fail "$what: $action not offered" ;; esac
  done
  for action in $4; do
    case "$actions" in *"_NET_WM_ACTION_$action"*) fail "$what: $action offered" ;; *) pass ;; esac
  done
}

expect_owner() {
  local what=$1 w=$2 want=$3
  if [ "$(owner "$w")" = "$want" ]; then pass; else
    fail "$what: transient for '$(owner "$w")', wanted '${want:-none}'"
  fi
}

# A main window: minimise and close boxes, never maximised or resized, nobody's dialog.
expect_main_window() {
  expect_hints "$1" "$2" "0x2c 0x3a"
  expect_actions "$1" "$2" "MINIMIZE CLOSE MOVE" "MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE"
  expect_owner "$1" "$2" ""
}

# expect_dialog WHAT WINDOW MAIN close|noclose: a fixed dialog of the main window, with or
# without its close box and control menu, never minimised, maximised or resized on its own.
expect_dialog() {
  if [ "$4" = close ]; then
    expect_hints "$1" "$2" "0x24 0x1a"
  else
    expect_hints "$1" "$2" "0x4 0xa"
  fi
  expect_actions "$1" "$2" "MOVE" "MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE"
  expect_owner "$1" "$2" "$3"
}

# expect_state WHAT WINDOW STATE, waiting a little for the manager.
expect_state() {
  for _ in $(seq 30); do
    [ "$(wm_state "$2")" = "$3" ] && break
    sleep 0.1
  done
  if [ "$(wm_state "$2")" = "$3" ]; then pass; else
    fail "$1: $(wm_state "$2"), wanted $3"
  fi
}

# Minimising the main window takes the dialogs along; bringing it back brings them back.
expect_minimised_together() {
  local what=$1 main=$2 w
  shift 2
  xdotool windowminimize "$main"
  expect_state "$what: main window minimised" "$main" Iconic
  for w in "$@"; do expect_state "$what: dialog $w with it" "$w" Iconic; done
  xdotool windowactivate "$main" 2>/dev/null
  expect_state "$what: main window back" "$main" Normal
  for w in "$@"; do expect_state "$what: dialog $w back with it" "$w" Normal; done
}

keys() {
  local w=$1 key
  shift
  for key in "$@"; do
    xdotool windowfocus --sync "$w" key "$key" 2>/dev/null
    sleep 0.3
  done
}

# start GAME TITLE: the game from a folder of its own, its main window's id in $main.
start() {
  local game=$1 title=$2
  local folder="$work/$game"
  mkdir -p "$folder/home"
  cp -r "$programs/." "$folder/"
  # A bus address that leads nowhere: no session bus is started on the private display.
  (cd "$folder/home" && exec env -u QT_QPA_PLATFORM HOME="$folder/home" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$folder/no-bus" \
    XDG_CONFIG_HOME="$folder/home/.config" XDG_DATA_HOME="$folder/home/.local/share" \
    XDG_RUNTIME_DIR="$folder/home" "$folder/$game") >"$folder/log" 2>&1 &
  game_pid=$!
  main=$(new_window "") || {
    fail "$game: no main window"
    cat "$folder/log"
    return 1
  }
  if [ "$(xprop -id "$main" -notype WM_NAME | sed -n 's/.* = "\(.*\)"/\1/p')" != "$title" ]; then
    fail "$game: the first window is not $title"
  fi
  sleep 0.5
}

stop() {
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=""
  sleep 0.3
}

# open_dialog WHAT close|noclose KEYS...: the keys on the main window open a dialog of it, which
# is checked; its id is left in $dialog ("" when none came).
open_dialog() {
  local what=$1 kind=$2 before
  shift 2
  before=$(clients)
  keys "$main" "$@"
  if dialog=$(new_window "$before"); then
    expect_dialog "$what" "$dialog" "$main" "$kind"
  else
    dialog=""
    fail "$what did not open"
  fi
}

# Kelvo: the hi-score table (Ctrl+H) and the about box (Ctrl+A) are its dialogs, without a
# minimise box and in no task bar; the help (F1) is a window of its own, as large as the
# player wants it.
if start kelvo "Kelvo"; then
  expect_main_window "Kelvo" "$main"
  open_dialog "Kelvo HI-SCORE" close ctrl+h
  table=$dialog
  open_dialog "Kelvo about box" close ctrl+a
  expect_minimised_together "Kelvo" "$main" "$table" "$dialog"
  before=$(clients)
  keys "$main" F1
  if help=$(new_window "$before"); then
    expect_actions "Kelvo help" "$help" "MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE CLOSE" ""
    expect_owner "Kelvo help" "$help" ""
  else
    fail "Kelvo: no help window"
  fi
  stop
fi

# Zindo: its hi-score table (File, HI-SCORE) shows in the task bar, and still belongs to the
# main window.
if start zindo "Zindo！"; then
  expect_main_window "Zindo" "$main"
  open_dialog "Zindo HI-SCORE" close alt Down Down Return
  stop
fi

# Morvel: the version box (Version) and a hi-score table without a close box (File, Hi-Score).
if start morvel "Morvel"; then
  expect_main_window "Morvel" "$main"
  open_dialog "Morvel version box" close alt Right Return
  [ -n "$dialog" ] && keys "$dialog" Return
  open_dialog "Morvel HI-SCORE" noclose alt Down Down Return
  stop
fi

# Pellik: the about box (ABOUT), the hi-score table (FILE, HI-SCORE), and the game-over dialog
# after guesses until a miss: no box at all, above the disabled main window, minimised with it,
# and raised by a click on it. The guesses are the digit keys, which still reach the buttons
# once the two boxes opened from the menus by the keyboard are closed again.
if start pellik "Pellik！"; then
  expect_main_window "Pellik" "$main"
  for opened in "Pellik about box:alt Right Return" "Pellik HI-SCORE:alt Down Return"; do
    # shellcheck disable=SC2086
    open_dialog "${opened%%:*}" close ${opened#*:}
    [ -n "$dialog" ] && keys "$dialog" Return
  done
  before=$(clients)
  gmend=""
  for _ in $(seq 60); do
    keys "$main" 1
    for w in $(clients); do
      case " $before " in *" $w "*) ;; *) gmend=$w ;; esac
    done
    [ -n "$gmend" ] && break
  done
  if [ -n "$gmend" ] && gmend=$(new_window "$before"); then
    expect_dialog "Pellik GMEND" "$gmend" "$main" noclose
    case "$(xprop -id "$gmend" -notype _NET_WM_STATE)" in
      *_NET_WM_STATE_MODAL*) pass ;;
      *) fail "Pellik GMEND: not modal for its disabled main window" ;;
    esac
    expect_minimised_together "Pellik" "$main" "$gmend"
    xdotool mousemove --window "$main" 40 60 click 1
    sleep 0.5
    for _ in $(seq 30); do [ "$(active)" = "$gmend" ] && break; sleep 0.1; done
    if [ "$(active)" = "$gmend" ]; then pass; else
      fail "Pellik: a click on the disabled main window left the keys with $(active), not GMEND"
    fi
  else
    fail "Pellik: no game-over dialog after 60 guesses by the digit keys"
  fi
  stop
fi

echo "window manager: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
