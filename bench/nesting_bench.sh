#!/bin/sh
# Times the --compiler-rules reading of main files whose CompilerIf
# constructs nest N levels deep, for N in the arguments (default 25000,
# 100000, 200000): platform conditions with a procedure in the innermost
# branch, and conditions the tool cannot decide.
#   bench/nesting_bench.sh [TOOL [N...]]
set -eu
tool=${1:-build/native/quorvane}
[ $# -gt 0 ] && shift
levels=${*:-25000 100000 200000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for n in $levels; do
  for kind in platform unknown; do
    if [ "$kind" = platform ]; then cond='#PB_Compiler_OS = #PB_OS_Linux'; else cond='#X'; fi
    awk -v n="$n" -v c="$cond" 'BEGIN {
      for (i = 0; i < n; i++) print "CompilerIf " c
      print "Procedure Deep()"; print "EndProcedure"
      for (i = 0; i < n; i++) { print "CompilerElse"; print "CompilerEndIf" } }' >"$dir/main.pb"
    start=$(date +%s.%N)
    "$tool" --compiler-rules "$dir/main.pb" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    printf '%8s levels  %-8s  %6.2f s\n' "$n" "$kind" "$(echo "$end - $start" | bc)"
  done
done
