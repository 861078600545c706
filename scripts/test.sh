#!/bin/sh
# Installs what is missing, builds, and runs every test suite (plain and sanitizer builds), each
# run followed by the reasons of the tests it skipped and a line of what ran (run_tests.sh).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)

# shellcheck source=scripts/run_tests.sh
. "$top/scripts/run_tests.sh"

"$top/scripts/bootstrap.sh" test
# build/ also serves play.sh, which leaves tests and benchmarks out: ask for them each time.
echo "== plain build"
"$top/scripts/build.sh" default -DVARN_BUILD_TESTS=ON -DVARN_BUILD_BENCHMARKS=ON
echo "== plain tests"
run_tests "plain tests" default build
echo "== sanitizer build"
"$top/scripts/build.sh" asan
echo "== sanitizer tests"
run_tests "sanitizer tests" asan build-asan
