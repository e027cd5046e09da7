#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer (workflow preset "fuzz",
# which also replays the inputs committed in fuzz/corpus/) and runs each, all
# at once, for the given number of seconds (default 60). Prints the
# executions per target; exits non-zero when a target crashed, hung or found
# a property broken (its input is kept under build/fuzz/artifacts/).
#   tools/fuzz.sh [SECONDS]
# To replay a kept input:  build/fuzz/fuzz_TARGET build/fuzz/artifacts/TARGET/crash-...
# New inputs the runs find stay in build/fuzz/corpus/ and seed the next run.
set -eu
seconds=${1:-60}
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/tools/ensure-packages.sh" clang-14 libclang-rt-14-dev cmake make

cd "$repo"
# Builds the targets and replays the committed inputs first.
cmake --workflow --preset fuzz

build="$repo/build/fuzz"
targets="line_reader include_line procedure_line declaration_run include_list compiler_reading
  constant_expression project_file"
# The targets put their scratch files under TMPDIR; a crashing target leaves
# its files behind, so they go where this script can clear them.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
for t in $targets; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  "$build/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -rss_limit_mb=2048 -dict="$repo/fuzz/quorvane.dict" \
    -artifact_prefix="$build/artifacts/$t/" \
    "$build/corpus/$t" "$repo/fuzz/corpus/$t" >"$build/$t.log" 2>&1 &
  echo $! >"$build/$t.pid"
done

failed=0
printf '%-18s %12s %8s  %s\n' target executions seconds result
for t in $targets; do
  if wait "$(cat "$build/$t.pid")"; then result=ok; else result=FAILED; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log" | tail -n 1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$build/$t.log" | tail -n 1)
  printf '%-18s %12s %8s  %s\n' "$t" "${runs:-?}" "${time:-$seconds}" "$result"
done
rm -rf "$TMPDIR"
if [ "$failed" -ne 0 ]; then
  for t in $targets; do
    if grep -q -E 'ERROR: |property failed|Test unit written' "$build/$t.log"; then
      echo "--- $t ($build/$t.log)"
      grep -E 'ERROR: |property failed|SUMMARY|Test unit written' "$build/$t.log" | head -n 20
    fi
  done
  exit 1
fi
