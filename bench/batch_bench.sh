#!/bin/sh
# Times the Windows program's batch run (main file and declare file given,
# as the IDE starts it before a compile) under Wine on a generated tree of
# 5,000 files with 50,000 procedures, against the same tree with every
# procedure line turned into a comment: the same files to read, but no list
# to build and write. Five runs of each, alternating; prints the medians,
# their ratio (goal: at most 1.2) and the peak resident memory of the Wine
# process as /usr/bin/time reports it (goal: under 100 MB plus the list's
# size). Installs what is missing (Debian, as root).
#
#   bench/batch_bench.sh [RUNS]
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build/windows"
LOG_DIR="$BUILD/bench-logs"
WORK="$ROOT/build/bench-batch"
RUNS=${1:-5}
FILES=5000
PROCEDURES_PER_FILE=10

. "$ROOT/tools/wine-session.sh"
wine_session_packages python3 time

cd "$ROOT"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 4)" --target quorvane

python3 "$ROOT/bench/make_tree.py" "$WORK/procedures" "$FILES" "$PROCEDURES_PER_FILE"
python3 "$ROOT/bench/make_tree.py" "$WORK/comments" "$FILES" "$PROCEDURES_PER_FILE" --commented

wine_session_start "$LOG_DIR"
to_windows() { printf 'Z:%s' "$1" | tr / '\\'; }

# run TREE: one batch run; appends "seconds peak-KiB" to $WORK/TREE.times.
run() {
  rm -f "$WORK/$1.pbi"
  /usr/bin/time -f '%e %M' -o "$WORK/time.txt" \
    wine "$BUILD/quorvane.exe" "$(to_windows "$WORK/$1/main.pb")" "$(to_windows "$WORK/$1.pbi")" \
    >>"$LOG_DIR/batch_bench.log" 2>&1 </dev/null
  [ -f "$WORK/$1.pbi" ] || { echo "no declare file written for $1" >&2; exit 1; }
  cat "$WORK/time.txt" >>"$WORK/$1.times"
}

rm -f "$WORK/procedures.times" "$WORK/comments.times"
run procedures  # warms the page cache and Wine's own files
run comments
rm -f "$WORK/procedures.times" "$WORK/comments.times"
# Alternating, each tree first in every other pair: a run can still be
# slowed by the Wine processes of the one before it.
i=0
while [ "$i" -lt "$RUNS" ]; do
  if [ $((i % 2)) = 0 ]; then
    run procedures
    run comments
  else
    run comments
    run procedures
  fi
  i=$((i + 1))
done

list_bytes=$(wc -c <"$WORK/procedures.pbi")
declares=$(grep -c '^Declare' "$WORK/procedures.pbi" || true)
python3 - "$WORK" "$list_bytes" "$declares" "$FILES" <<'PY'
import statistics, sys
work, list_bytes, declares, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
def runs(name):
    with open("%s/%s.times" % (work, name)) as f:
        return [tuple(float(v) for v in line.split()) for line in f if line.strip()]
with_list, without = runs("procedures"), runs("comments")
t_with = statistics.median(t for t, _ in with_list)
t_without = statistics.median(t for t, _ in without)
peak_mb = max(kib for _, kib in with_list) * 1024 / 1e6
peak_without_mb = max(kib for _, kib in without) * 1024 / 1e6
list_mb = list_bytes / 1e6
print("%d files; list %.2f MB, %d Declare lines; %d runs of each" % (files, list_mb, declares, len(with_list)))
print("  with procedures: median %.2f s (%s)" % (t_with, " ".join("%.2f" % t for t, _ in with_list)))
print("  as comments:     median %.2f s (%s)" % (t_without, " ".join("%.2f" % t for t, _ in without)))
print("  ratio %.2f (goal <= 1.2)" % (t_with / t_without))
print("  peak memory %.1f MB with procedures, %.1f MB as comments (goal < %.1f MB)"
      % (peak_mb, peak_without_mb, 100 + list_mb))
PY
