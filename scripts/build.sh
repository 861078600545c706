#!/bin/sh
# Configures and builds one CMake preset of the project (default: "default").
# Usage: build.sh [preset] [extra cmake -D settings...]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-default}
[ $# -gt 0 ] && shift
cd "$top"
said=$(mktemp)
trap 'rm -f "$said"' EXIT
# A build folder made by another generator (the presets built with make before Ninja) is
# configured afresh: cmake refuses to change a folder's generator.
if ! cmake --preset "$preset" "$@" >"$said" 2>&1; then
  if grep -q "Does not match the generator used previously" "$said"; then
    echo "build.sh: the $preset build folder was made by another generator: configuring it afresh"
    cmake --preset "$preset" --fresh "$@" >/dev/null
  else
    cat "$said" >&2
    exit 1
  fi
fi
cmake --build --preset "$preset" -j "$(nproc)"
