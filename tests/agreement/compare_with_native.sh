#!/bin/sh
# quorvane.exe (under Wine) and the native tool must write the same declare
# file for the same tree: the edge tree of the line tests, the bundled
# example, the worked example, and every main file of the corpus.
#   compare_with_native.sh NATIVE-TOOL WINDOWS-PROGRAM SOURCE-DIR
# Needs Wine and a display (tools/test-windows.sh sets both up).
set -eu
NATIVE=$1
PROGRAM=$2
ROOT=$3
CORPUS="$ROOT/../shared/corpus"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
compared=0
differ=0
by_case=0

to_windows() { printf 'Z:%s' "$1" | tr / '\\'; }

compare() {  # compare MAIN
  "$NATIVE" "$1" "$OUT/native.pbi" >/dev/null 2>"$OUT/native.err" </dev/null || true
  rm -f "$OUT/windows.pbi"
  timeout 60 wine "$PROGRAM" "$(to_windows "$1")" "$(to_windows "$OUT/windows.pbi")" \
    >>"$OUT/wine.log" 2>&1 </dev/null || true
  compared=$((compared + 1))
  cmp -s "$OUT/native.pbi" "$OUT/windows.pbi" && return 0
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
    echo "differs: $1"
    differ=$((differ + 1))
  fi
}

python3 "$ROOT/tests/agreement/make_edge_tree.py" "$OUT/edge"
compare "$OUT/edge/main.pb"
compare "$ROOT/examples/demo/main.pb"
compare "$ROOT/tests/fixtures/worked/main.pb"
if [ -d "$CORPUS" ]; then
  find "$CORPUS" -name '*.pb' | sort >"$OUT/mains"
  while IFS= read -r main; do compare "$main"; done <"$OUT/mains"
else
  echo "no corpus at $CORPUS: compared without it"
fi
echo "$compared main files compared: $differ differ, $by_case only by case-blind names"
[ "$differ" = 0 ]
