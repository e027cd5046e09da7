#!/bin/sh
# tools/wine-run.sh with a stand-in for wine that fails as told: a start
# that fails with no output of the program's is made once more and noted;
# a program's own failure, with its output, is its answer.
#   wine_run_test.sh SOURCE-DIR
set -u
ROOT=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# The stand-in: the Nth start does what line N of $WORK/plan says
# ("silent STATUS": no output and that status; "speak STATUS": a line, then
# that status).
cat >"$WORK/wine" <<'STANDIN'
#!/bin/sh
n=$(($(cat "$STARTS" 2>/dev/null || echo 0) + 1))
echo "$n" >"$STARTS"
set -- $(sed -n "${n}p" "$PLAN")
[ "$1" = speak ] && echo "Running main() from the program"
echo "wine's own words" >&2
exit "$2"
STANDIN
chmod +x "$WORK/wine"
failures=0
# case PLAN... -- EXPECTED-STATUS EXPECTED-STARTS EXPECTED-NOTES
check() {
  rm -f "$WORK/starts" "$WORK/notes"
  : >"$WORK/plan"
  while [ "$1" != -- ]; do printf '%s %s\n' "$1" "$2" >>"$WORK/plan"; shift 2; done
  shift
  status=0
  PATH="$WORK:$PATH" STARTS="$WORK/starts" PLAN="$WORK/plan" QUORVANE_WINE_RETRIES="$WORK/notes" \
    sh "$ROOT/tools/wine-run.sh" prog.exe --gtest_filter=X >"$WORK/out" 2>"$WORK/err" || status=$?
  notes=$(cat "$WORK/notes" 2>/dev/null | wc -l)
  if [ "$status" != "$1" ] || [ "$(cat "$WORK/starts")" != "$2" ] || [ "$notes" != "$3" ]; then
    echo "plan $(tr '\n' ';' <"$WORK/plan"): status $status, starts $(cat "$WORK/starts"), notes $notes; expected $1, $2, $3"
    failures=$((failures + 1))
  fi
}
check speak 0 -- 0 1 0
check speak 1 -- 1 1 0          # a failing test is no failed start
check silent 0 -- 0 1 0         # nothing to say, but it ran to its end
check silent 5 speak 0 -- 0 2 1
check silent 5 silent 7 -- 7 2 1
check silent 5 speak 1 -- 1 2 1
grep -q "prog.exe failed to start" "$WORK/err" || { echo "no word of the second start"; failures=$((failures + 1)); }
grep -q "Running main() from the program" "$WORK/out" || { echo "the program's output lost"; failures=$((failures + 1)); }
[ "$failures" = 0 ]
