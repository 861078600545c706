# shellcheck shell=sh disable=SC2154
# Sourced by the test scripts: run_tests runs one ctest preset and follows it with the reasons
# of the tests it skipped, which ctest does not show, and a line of what ran; with VARN_SUMMARY
# naming a file, that line goes there too (.ci/run). Needs top, the clone's folder.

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
