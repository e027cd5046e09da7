#!/bin/sh
# Times the --compiler-rules reading, and shows its peak memory, on main
# files of N CompilerIf constructs, for N in the arguments (default 25000,
# 100000, 200000):
#   platform  nested N deep on a platform condition, a procedure innermost
#   unknown   nested N deep on a condition the tool cannot decide
#   each      nested N deep on a platform condition, a procedure at every
#             level before the next (each Declare line under its frames)
#   sequence  N constructs one after another inside a condition the tool
#             cannot decide, each including one file in its middle branch,
#             and the file included again at the top: the list is one line
#   ipchain   a chain of N files, each including the next under a platform
#             branch, then IncludePath "" and the next again: one section
#             per file, unframed
#   diamond   N layers of two files, each including both files of the next
#             layer: its own first under a Windows branch, then the other,
#             then its own again (every file reached along 2^N paths): one
#             section per file, unframed
#   elseinc   nested N deep on the Windows condition, a procedure innermost
#             and an include of a.pbi in every CompilerElse on the way out:
#             a.pbi is one frame, the outermost CompilerElse
# Peak memory comes from GNU time (/usr/bin/time); without it the column
# says so.
#   bench/nesting_bench.sh [TOOL [N...]]
set -eu
tool=${1:-build/native/quorvane}
[ $# -gt 0 ] && shift
levels=${*:-25000 100000 200000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'Procedure A()\nEndProcedure\n' >"$dir/a.pbi"
printf '%9s  %-8s  %8s  %10s  %10s\n' constructs shape time "peak MB" "list KB"
for n in $levels; do
  for kind in platform unknown each sequence ipchain diamond elseinc; do
    case $kind in
      platform | unknown)
        if [ "$kind" = platform ]; then cond='#PB_Compiler_OS = #PB_OS_Linux'; else cond='#X'; fi
        awk -v n="$n" -v c="$cond" 'BEGIN {
          for (i = 0; i < n; i++) print "CompilerIf " c
          print "Procedure Deep()"; print "EndProcedure"
          for (i = 0; i < n; i++) { print "CompilerElse"; print "CompilerEndIf" } }' >"$dir/main.pb" ;;
      each)
        awk -v n="$n" 'BEGIN {
          for (i = 0; i < n; i++) {
            print "CompilerIf #PB_Compiler_OS = #PB_OS_Windows"
            print "Procedure P" i "()"; print "EndProcedure" }
          for (i = 0; i < n; i++) print "CompilerEndIf" }' >"$dir/main.pb" ;;
      sequence)
        awk -v n="$n" 'BEGIN {
          print "CompilerIf SizeOf(Unknowable) = 8"
          for (i = 0; i < n; i++) {
            print "CompilerIf #PB_Compiler_Version < " 500 + i
            print "CompilerElseIf #PB_Compiler_Version < " 600 + i
            print "XIncludeFile \"a.pbi\""
            print "CompilerElse"; print "CompilerEndIf" }
          print "CompilerEndIf"; print "XIncludeFile \"a.pbi\"" }' >"$dir/main.pb" ;;
      ipchain)
        mkdir -p "$dir/chain"
        awk -v n="$n" -v d="$dir/chain" 'BEGIN {
          for (i = 0; i <= n; i++) {
            f = d "/f" i ".pbi"
            print "Procedure F" i "()" >f; print "EndProcedure" >f
            if (i < n) {
              print "CompilerIf #PB_Compiler_OS = #PB_OS_Windows" >f
              print "XIncludeFile \"f" i + 1 ".pbi\"" >f; print "CompilerEndIf" >f
              print "IncludePath \"\"" >f; print "XIncludeFile \"f" i + 1 ".pbi\"" >f }
            close(f) }
          print "XIncludeFile \"chain/f0.pbi\"" }' >"$dir/main.pb" ;;
      diamond)
        rm -rf "$dir/diamond"; mkdir -p "$dir/diamond"
        awk -v n="$n" -v d="$dir/diamond" 'BEGIN {
          for (i = 0; i <= n; i++) for (k = 0; k < 2; k++) {
            s = k ? "b" : "a"; o = k ? "a" : "b"; f = d "/L" i s ".pbi"
            print "Procedure P" i s "()" >f; print "EndProcedure" >f
            if (i < n) {
              print "CompilerIf #PB_Compiler_OS = #PB_OS_Windows" >f
              print "XIncludeFile \"L" i + 1 s ".pbi\"" >f; print "CompilerEndIf" >f
              print "XIncludeFile \"L" i + 1 o ".pbi\"" >f
              print "XIncludeFile \"L" i + 1 s ".pbi\"" >f }
            close(f) }
          print "XIncludeFile \"diamond/L0a.pbi\""; print "XIncludeFile \"diamond/L0b.pbi\"" }' \
          >"$dir/main.pb" ;;
      elseinc)
        awk -v n="$n" 'BEGIN {
          for (i = 0; i < n; i++) print "CompilerIf #PB_Compiler_OS = #PB_OS_Windows"
          print "Procedure Deep()"; print "EndProcedure"
          for (i = 0; i < n; i++) {
            print "CompilerElse"; print "XIncludeFile \"a.pbi\""; print "CompilerEndIf" } }' \
          >"$dir/main.pb" ;;
    esac
    start=$(date +%s.%N)
    if [ -x /usr/bin/time ]; then
      /usr/bin/time -f '%M' -o "$dir/peak" "$tool" --compiler-rules "$dir/main.pb" \
        >"$dir/list" 2>/dev/null || true
      peak=$(awk '{ printf "%.1f", $1 / 1024 }' "$dir/peak")
    else
      "$tool" --compiler-rules "$dir/main.pb" >"$dir/list" 2>/dev/null || true
      peak='(no time)'
    fi
    end=$(date +%s.%N)
    printf '%9s  %-8s  %6.2f s  %10s  %10s\n' "$n" "$kind" "$(echo "$end - $start" | bc)" \
      "$peak" "$(( $(wc -c <"$dir/list") / 1024 ))"
  done
done
