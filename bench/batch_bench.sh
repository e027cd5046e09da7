#!/bin/sh
# Times the Windows program's batch run (main file and declare file given,
# as the IDE starts it before a compile) under Wine on generated trees of
# 500, 2,000 and 5,000 files with 10 procedures each, against bench/bare_read.cpp,
# a MinGW program that only opens and reads the same files. A one-file tree
# of each gives what the batch run costs beyond reading: its notice (31
# pauses of 10 ms) and the hidden window; that is taken off the batch run's
# time before it is compared with the bare read (goal: at most 1.2 at 5,000
# files), and the time per file beyond one file shows whether the run grows
# with the tree (goal: about the same at every size). RUNS runs of each,
# alternating; prints the medians and the peak resident memory of the Wine
# process as /usr/bin/time reports it (goal: under 100 MB plus the list's
# size). Installs what is missing (Debian, as root).
#
#   bench/batch_bench.sh [RUNS]
#   PROGRAM=other/quorvane.exe bench/batch_bench.sh    # another build instead
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build/windows"
LOG_DIR="$BUILD/bench-logs"
WORK="$ROOT/build/bench-batch"
RUNS=${1:-5}
PROGRAM=${PROGRAM:-$BUILD/quorvane.exe}
SIZES="1 500 2000 5000"
PROCEDURES_PER_FILE=10

. "$ROOT/tools/wine-session.sh"
wine_session_packages python3 time

cd "$ROOT"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "${JOBS:-6}" --target quorvane bare_read

to_windows() { printf 'Z:%s' "$1" | tr / '\\'; }
for n in $SIZES; do
  python3 "$ROOT/bench/make_tree.py" "$WORK/t$n" "$n" "$PROCEDURES_PER_FILE"
  # The files the run reads, main file first, as bare_read takes them.
  { to_windows "$WORK/t$n/main.pb"; echo
    find "$WORK/t$n/inc" -type f | sort | while read -r f; do to_windows "$f"; echo; done
  } >"$WORK/t$n.files"
done

wine_session_start "$LOG_DIR"

# timed NAME COMMAND...: appends "seconds peak-KiB" to $WORK/NAME.times.
timed() {
  name=$1
  shift
  /usr/bin/time -f '%e %M' -o "$WORK/time.txt" "$@" >>"$LOG_DIR/batch_bench.log" 2>&1 </dev/null
  cat "$WORK/time.txt" >>"$WORK/$name.times"
}
batch() {
  rm -f "$WORK/t$1.pbi"
  timed "batch$1" wine "$PROGRAM" "$(to_windows "$WORK/t$1/main.pb")" \
    "$(to_windows "$WORK/t$1.pbi")"
  [ -f "$WORK/t$1.pbi" ] || { echo "no declare file written for $1 files" >&2; exit 1; }
}
bare() { timed "bare$1" wine "$BUILD/bare_read.exe" "$(to_windows "$WORK/t$1.files")"; }

for n in $SIZES; do
  batch "$n"  # warms the page cache and Wine's own files
  bare "$n"
  rm -f "$WORK/batch$n.times" "$WORK/bare$n.times"
  # Alternating, each first in every other pair: a run can still be slowed
  # by the Wine processes of the one before it.
  i=0
  while [ "$i" -lt "$RUNS" ]; do
    if [ $((i % 2)) = 0 ]; then batch "$n"; bare "$n"; else bare "$n"; batch "$n"; fi
    i=$((i + 1))
  done
done

python3 - "$WORK" "$SIZES" <<'PY'
import os, statistics, sys
work, sizes = sys.argv[1], [int(n) for n in sys.argv[2].split()]
def runs(name):
    with open("%s/%s.times" % (work, name)) as f:
        return [tuple(float(v) for v in line.split()) for line in f if line.strip()]
def median(name):
    return statistics.median(t for t, _ in runs(name))
fixed = median("batch1") - median("bare1")
print("batch run beyond reading one file (notice, window): %.2f s; %d runs of each"
      % (fixed, len(runs("batch1"))))
print("%6s %10s %10s %10s %8s %14s %12s" % ("files", "batch s", "less fixed", "bare s", "ratio",
                                              "ms/file batch", "ms/file bare"))
for n in sizes[1:]:
    b, r = median("batch%d" % n), median("bare%d" % n)
    print("%6d %10.2f %10.2f %10.2f %8.2f %14.3f %12.3f"
          % (n, b, b - fixed, r, (b - fixed) / r, (b - median("batch1")) * 1000 / (n - 1),
             (r - median("bare1")) * 1000 / (n - 1)))
last = sizes[-1]
list_mb = os.path.getsize("%s/t%d.pbi" % (work, last)) / 1e6
peak_mb = max(kib for _, kib in runs("batch%d" % last)) * 1024 / 1e6
print("goal: ratio <= 1.2 at %d files, ms/file about the same at every size" % last)
print("peak memory at %d files %.1f MB (goal < %.1f MB)" % (last, peak_mb, 100 + list_mb))
PY
