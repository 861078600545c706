#!/bin/sh
# Installs what is missing, builds, and runs every test suite (plain and sanitizer builds).
# After each ctest run come the reasons of the tests it skipped, which ctest does not show, and
# a line of what ran; with VARN_SUMMARY naming a file, that line goes there too (.ci/run).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)

summary() {
  echo "$1"
  if [ -n "${VARN_SUMMARY:-}" ]; then echo "$1" >>"$VARN_SUMMARY"; fi
}

# run_tests NAME PRESET BUILD_FOLDER
run_tests() {
  results="$top/$3/ctest-results.xml"
  rm -f "$results"
  status=0
  (cd "$top" && QT_QPA_PLATFORM=offscreen ctest --preset "$2" --output-junit "$results") ||
    status=$?
  log="$top/$3/Testing/Temporary/LastTest.log"
  # A skipped GoogleTest case says why on the line after its "Skipped".
  [ -f "$log" ] && awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); why = "" }
    /: Skipped$/ { if ((getline line) > 0) why = line }
    /^Skip regular expression found in output/ { print "skipped " name ": " why }
  ' "$log"
  if [ -f "$results" ]; then
    count() { grep -o "[[:space:]]$1=\"[0-9]*\"" "$results" | head -n 1 | tr -dc '0-9'; }
    tests=$(count tests) failed=$(count failures) skipped=$(count skipped)
    summary "$1 $((tests - failed - skipped)) passed, $failed failed, $skipped skipped"
  else
    summary "$1 did not run"
  fi
  return "$status"
}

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
