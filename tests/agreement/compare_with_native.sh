#!/bin/sh
# quorvane.exe (under Wine) and the native tool must write the same declare
# file for the same tree: the edge tree of the line tests, the bundled
# example, the worked example, and every main file of the corpus; and with
# --compiler-rules, the same declare files of the modules' projects under
# tests/fixtures/modules (those that end without a box or the window).
#   compare_with_native.sh NATIVE-TOOL WINDOWS-PROGRAM SOURCE-DIR [CORPUS-DIR]
# Needs Wine and a display (tools/test-windows.sh sets both up).
set -eu
NATIVE=$1
PROGRAM=$2
ROOT=$3
CORPUS=${4:-}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
compared=0
differ=0
by_case=0

to_windows() { printf 'Z:%s' "$1" | tr / '\\'; }

run_windows() {  # run_windows MAIN: sets status
  rm -f "$OUT/windows.pbi"
  status=0
  timeout 60 wine "$PROGRAM" "$(to_windows "$1")" "$(to_windows "$OUT/windows.pbi")" \
    >>"$OUT/wine.log" 2>&1 </dev/null || status=$?
}

compare() {  # compare MAIN
  "$NATIVE" "$1" "$OUT/native.pbi" >/dev/null 2>"$OUT/native.err" </dev/null || true
  run_windows "$1"
  # A run that failed without writing the file (Wine failing to start the
  # program, say) is no answer of the program's: it is run once more, and
  # said so. A file that differs is never run again.
  if [ "$status" != 0 ] && [ ! -f "$OUT/windows.pbi" ]; then
    echo "no file from the Windows program (exit status $status), run again: $1"
    tail -n 5 "$OUT/wine.log"
    run_windows "$1"
  fi
  compared=$((compared + 1))
  cmp -s "$OUT/native.pbi" "$OUT/windows.pbi" && return 0
  if [ ! -f "$OUT/windows.pbi" ]; then
    echo "no file from the Windows program (exit status $status): $1"
    tail -n 5 "$OUT/wine.log"
    differ=$((differ + 1))
    return 0
  fi
  # Windows finds an include whose name differs from the file's only in
  # case; the native tool on a case-sensitive file system does not.
  case_only=no
  sed -n 's/^ACHTUNG: Datei \(.*\) konnte nicht gelesen werden!$/\1/p' "$OUT/native.err" >"$OUT/unread"
  while IFS= read -r unread; do
    if ls "$(dirname "$unread")" 2>/dev/null | grep -qixF "$(basename "$unread")"; then
      case_only=yes
    fi
  done <"$OUT/unread"
  if [ "$case_only" = yes ]; then
    echo "differs where an include's name matches its file only without case: $1"
    by_case=$((by_case + 1))
  else
    echo "differs (exit status $status): $1"
    diff "$OUT/native.pbi" "$OUT/windows.pbi" | head -n 6 || true
    differ=$((differ + 1))
  fi
}

# compare_modules PROJECT: the project laid out twice, each run in its copy
# with the switch; every file of the two trees afterwards the same.
compare_modules() {
  rm -rf "$OUT/native-tree" "$OUT/windows-tree"
  cp -R "$1/project" "$OUT/native-tree"
  cp -R "$1/project" "$OUT/windows-tree"
  "$NATIVE" --compiler-rules "$OUT/native-tree/main.pb" >/dev/null 2>&1 </dev/null || true
  status=0
  timeout 60 wine "$PROGRAM" --compiler-rules "$(to_windows "$OUT/windows-tree/main.pb")" \
    >>"$OUT/wine.log" 2>&1 </dev/null || status=$?
  compared=$((compared + 1))
  if ! diff -r "$OUT/native-tree" "$OUT/windows-tree" >"$OUT/tree.diff"; then
    echo "differs (exit status $status): $1"
    head -n 6 "$OUT/tree.diff"
    differ=$((differ + 1))
  fi
}

for project in "$ROOT"/tests/fixtures/modules/*/; do
  case "$project" in
  */one_refused/ | */two_lists_one_file/ | */no_program_declare_file/) ;;  # a box, the window: the e2e tests' part
  *) compare_modules "${project%/}" ;;
  esac
done
python3 "$ROOT/tests/agreement/make_edge_tree.py" "$OUT/edge"
compare "$OUT/edge/main.pb"
compare "$ROOT/examples/demo/main.pb"
compare "$ROOT/tests/fixtures/worked/main.pb"
if [ -z "$CORPUS" ]; then
  echo "no corpus configured (QUORVANE_CORPUS): compared without it"
elif [ -d "$CORPUS" ]; then
  find "$CORPUS" -name '*.pb' | sort >"$OUT/mains"
  while IFS= read -r main; do compare "$main"; done <"$OUT/mains"
else
  echo "no corpus at $CORPUS: compared without it"
fi
echo "$compared main files compared: $differ differ, $by_case only by case-blind names"
[ "$differ" = 0 ]
