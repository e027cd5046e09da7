#!/bin/sh
# Benchmark: one main file of 1 GB made of short source lines (CR LF, about
# one procedure in twelve lines), written to a temporary directory, run
# through the command-line tool with a declare file; prints the wall time and
# the peak memory, then deletes everything it made.
# The file's first line includes small.pbi. It is run twice: first with
# small.pbi missing, then with it present, when the walk holds the rest of the
# main file in memory while it reads small.pbi (one open file at a time).
#   bench/big_file.sh [SIZE_IN_MB]     (default 1024)
set -eu
size_mb=${1:-1024}
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/tools/ensure-packages.sh" time cmake make g++ googletest

tool="$repo/build/native/quorvane"
if [ ! -x "$tool" ]; then
  (cd "$repo" && cmake --preset native >/dev/null && cmake --build --preset native -j "$(nproc)" --target quorvane >/dev/null)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# A block of about 1 MB of typical lines, then the file made of copies of it.
awk 'BEGIN {
  for (i = 0; i < 4200; i++) {
    printf "Procedure.i Compute%d(a.i, b.i = 0) ; adds\r\n", i
    printf "  Protected total.i = a + b\r\n"
    printf "  If total > %d\r\n", i
    printf "    total = total - 1 : Debug total\r\n"
    printf "  EndIf\r\n"
    printf "  ; ProcedureReturn early? no\r\n"
    printf "  ProcedureReturn total\r\n"
    printf "EndProcedure\r\n"
    printf "\r\n"
    printf "Global NewList items.s()\r\n"
    printf "Define x.i = %d\r\n", i * 7
    printf "\r\n"
  }
}' >"$work/block.pb"
block_bytes=$(wc -c <"$work/block.pb")
copies=$(( (size_mb * 1024 * 1024 + block_bytes - 1) / block_bytes ))
i=0
{
  printf 'IncludeFile "small.pbi"\r\n'
  while [ "$i" -lt "$copies" ]; do
    cat "$work/block.pb"
    i=$((i + 1))
  done
} >"$work/main.pb"
rm "$work/block.pb"

echo "input: $(wc -c <"$work/main.pb") bytes in $(($(tr -cd '\n' <"$work/main.pb" | wc -c))) lines"

measure() {
  echo "--- $1"
  /usr/bin/time -v "$tool" "$work/main.pb" "$work/declare.pbi" >"$work/out.txt" 2>"$work/time.txt" || {
    cat "$work/out.txt" "$work/time.txt"
    exit 1
  }
  echo "declare file: $(wc -c <"$work/declare.pbi") bytes, $(($(grep -c '^Declare' "$work/declare.pbi"))) Declare lines"
  sed -n -e 's/^\tElapsed (wall clock) time (h:mm:ss or m:ss): /wall time: /p' \
    -e 's/^\tMaximum resident set size (kbytes): \(.*\)/peak memory: \1 KiB/p' \
    -e 's/^\tUser time (seconds): /user time (s): /p' \
    -e 's/^\tSystem time (seconds): /system time (s): /p' "$work/time.txt"
}

measure "small.pbi missing: the main file is read as it streams by"
printf 'Procedure Small()\r\n' >"$work/small.pbi"
measure "small.pbi present: the rest of the main file is held while small.pbi is read"
