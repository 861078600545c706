#!/bin/sh
# Builds the games and their tests for Windows (scripts/windows.sh --tests) and runs every test
# that can run there under wine, on the offscreen platform, ending on ctest's summary and the
# line of what ran (run_tests.sh).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/run_tests.sh
. "$top/scripts/run_tests.sh"
"$top/scripts/windows.sh" --tests

build=$top/build-windows
# shellcheck source=scripts/wine_session.sh
. "$top/scripts/wine_session.sh"
wine_session "$build/wine"

left_out=$(sed -n 's/^  \([^ )]*\).*/\1/p' "$build/CTestCustom.cmake" | tr '\n' ' ')
echo "== tests under wine (left out on Windows, each with its reason in the CMake files:" \
  "${left_out:-none})"
run_tests "windows tests" windows build-windows
