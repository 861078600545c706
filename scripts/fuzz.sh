#!/bin/sh
# Builds the fuzz preset and runs its libFuzzer targets, each from its checked-in seed inputs.
#   scripts/fuzz.sh [SECONDS]          every target, the SECONDS (default 60) shared among them
#   scripts/fuzz.sh TARGET [SECONDS]   one target for SECONDS (default 60); "all" is every target
#   scripts/fuzz.sh --list             the targets' names
# The targets are those the build registers with varn_fuzz_target(), listed with their seed
# folders and options in build-fuzz/fuzz-targets.txt. Fails on any crash, hang (10 s for one
# input) or sanitizer report, after the other targets have had their time; a failing input is
# kept under build-fuzz/fuzz-artifacts/<target>/. Ends on a line of what ran: the targets, their
# runs, how many passed and failed.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
# clang and its fuzzer runtime come with the test packages.
"$top/scripts/bootstrap.sh" test
cd "$top"
"$top/scripts/build.sh" fuzz >/dev/null
list="$top/build-fuzz/fuzz-targets.txt"
tab=$(printf '\t')

case "${1:-}" in
  --list)
    cut -f1 "$list"
    exit 0
    ;;
  '' | *[!0-9]*)
    target=${1:-all}
    seconds=${2:-60}
    ;;
  *)
    target=all
    seconds=$1
    ;;
esac

if [ "$target" = all ]; then
  count=$(wc -l <"$list")
else
  count=1
  if ! cut -f1 "$list" | grep -qx "$target"; then
    echo "no fuzz target \"$target\"; there are:" >&2
    cut -f1 "$list" >&2
    exit 2
  fi
fi
each=$((seconds / count))
[ "$each" -ge 1 ] || each=1

# One line of what ran, also into the file VARN_SUMMARY names (.ci/run ends on it).
summary() {
  echo "$1"
  if [ -n "${VARN_SUMMARY:-}" ]; then echo "$1" >>"$VARN_SUMMARY"; fi
}

# New inputs go to a scratch folder, never into the source tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ran=0
failed=0
runs=0
while IFS="$tab" read -r name program corpus options <&3; do
  if [ "$target" != all ] && [ "$target" != "$name" ]; then
    continue
  fi
  echo "== $name, $each s"
  mkdir -p "$work/$name" "$top/build-fuzz/fuzz-artifacts/$name"
  status=0
  # shellcheck disable=SC2086 # the target's own options are words of their own
  "$program" $options -max_total_time="$each" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$top/build-fuzz/fuzz-artifacts/$name/" "$work/$name" "$corpus" \
    2>"$work/$name.log" || status=$?
  cat "$work/$name.log"
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log" | tail -n 1)
  runs=$((runs + ${executed:-0}))
  ran=$((ran + 1))
  if [ "$status" -ne 0 ]; then
    failed=$((failed + 1))
    echo "== $name failed (exit $status): its input is kept under build-fuzz/fuzz-artifacts/$name/"
  fi
done 3<"$list"
summary "fuzz $ran targets, $runs runs, $((ran - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
