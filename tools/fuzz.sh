#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer (workflow preset "fuzz",
# which also replays the inputs committed in fuzz/corpus/) and runs each, all
# at once. Prints the executions per target; exits non-zero when a target
# crashed, hung or found a property broken (its input is kept under
# build/fuzz/artifacts/).
#   tools/fuzz.sh [SECONDS]   open-ended: each target for the given number of
#                             seconds (default 60) from a random start, seeded
#                             by the committed inputs and those earlier runs
#                             found (build/fuzz/corpus/)
#   tools/fuzz.sh --fixed     what CI runs: each target for a fixed number of
#                             inputs (below) from a fixed seed, seeded by the
#                             committed inputs only, so that the same commit
#                             gives the same result on every run
# An input with which a target found a fault is committed to
# fuzz/corpus/TARGET/ with its fix: the replay and the fixed run then hold it.
# To replay a kept input:  build/fuzz/fuzz_TARGET build/fuzz/artifacts/TARGET/crash-...
set -eu
mode=open
seconds=60
case "${1:-}" in
  --fixed) mode=fixed ;;
  '') ;;
  *) seconds=$1 ;;
esac
# Each target and the inputs its fixed run tries: all eight together take
# about a minute on two cores.
fixed_runs="line_reader:100000 include_line:200000 procedure_line:100000
declaration_run:50000 include_list:200000 compiler_reading:30000
constant_expression:100000 project_file:100000"

repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/tools/ensure-packages.sh" clang-14 libclang-rt-14-dev cmake make

cd "$repo"
# Builds the targets and replays the committed inputs first.
cmake --workflow --preset fuzz

build="$repo/build/fuzz"
# The targets put their scratch files under TMPDIR; a crashing target leaves
# its files behind, so they go where this script can clear them.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR" && mkdir -p "$TMPDIR"
targets=""
for entry in $fixed_runs; do
  t=${entry%%:*}
  targets="$targets $t"
  mkdir -p "$build/artifacts/$t"
  if [ "$mode" = fixed ]; then
    # New inputs go to a directory of their own, emptied first: the run
    # starts from the committed inputs alone.
    found="$build/fixed-corpus/$t"
    rm -rf "$found" && mkdir -p "$found"
    # Nothing that depends on time or on where memory lies: no reloading of
    # the corpus every second, no mutations from compared values (pointers
    # among them), no timer signal that interrupts a read now and then (a
    # hang is caught by the wall-clock limit instead).
    limit="-runs=${entry#*:} -seed=1 -reload=0 -use_cmp=0 -timeout=0"
    guard="timeout -k 10 900"
  else
    found="$build/corpus/$t"
    mkdir -p "$found"
    limit="-max_total_time=$seconds -timeout=10"
    guard=""
  fi
  # shellcheck disable=SC2086  # guard is a command or nothing, limit several options
  $guard "$build/fuzz_$t" $limit -print_final_stats=1 \
    -rss_limit_mb=2048 -dict="$repo/fuzz/quorvane.dict" \
    -artifact_prefix="$build/artifacts/$t/" \
    "$found" "$repo/fuzz/corpus/$t" >"$build/$t.log" 2>&1 &
  echo $! >"$build/$t.pid"
done

failed=0
printf '%-18s %12s %8s  %s\n' target executions seconds result
for t in $targets; do
  if wait "$(cat "$build/$t.pid")"; then result=ok; else result=FAILED; failed=1; fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log" | tail -n 1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$build/$t.log" | tail -n 1)
  printf '%-18s %12s %8s  %s\n' "$t" "${runs:-?}" "${time:-?}" "$result"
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
