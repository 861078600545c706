# The opening the window scripts share, sourced once they have set build, mode and targets: builds
# the targets, runs the rest of the script under xvfb-run (mode xvfb) or on the offscreen platform,
# and gives it a scratch home, so that nothing a window might write lands in the user's home.
# After it, $scratch is that folder and window_figures prints a bench's lines from its JSON.
# shellcheck shell=sh disable=SC2154  # build, mode and targets are the caller's
case $mode in
  xvfb | offscreen) ;;
  *)
    sed -n '/^# Usage:/,/^[^#]/s/^# \{0,1\}\(.\)/\1/p' "$0" >&2
    exit 2
    ;;
esac
if [ -z "${VARN_WINDOW_BENCH_INSIDE:-}" ]; then
  # shellcheck disable=SC2086  # the targets are one word each
  cmake --build "$build" --target $targets >/dev/null
  if [ "$mode" = xvfb ]; then
    VARN_WINDOW_BENCH_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
  fi
  export QT_QPA_PLATFORM=offscreen
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/.config" XDG_RUNTIME_DIR="$scratch"

# window_figures JSON LINE-OPTIONS...: the lines bench/window_figures.py prints for that output.
window_figures() {
  python3 "$(dirname "$0")/window_figures.py" "$@"
}
