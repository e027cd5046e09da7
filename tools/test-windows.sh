#!/bin/sh
# Builds the Windows program with MinGW-w64 and runs its tests under Wine,
# on a virtual X display. Installs what is missing (Debian, as root or with sudo).
#
#   tools/test-windows.sh            build, then every Windows test
#   tools/test-windows.sh -L gui     ... only the CTest tests chosen (ctest options)
#
# Exits non-zero on any failure. Writes only below build/ and the system's
# temporary directory.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build/windows"
LOG_DIR="$BUILD/test-logs"
CORPUS="$ROOT/../shared/corpus"

say() { printf '== %s\n' "$*"; }

# --- packages ---------------------------------------------------------------
. "$ROOT/tools/wine-session.sh"
wine_session_packages python3

# --- build ------------------------------------------------------------------
JOBS=$(nproc 2>/dev/null || echo 4)
say "configuring and building the windows preset"
cd "$ROOT"
cmake --preset windows
cmake --build --preset windows -j "$JOBS"

say "checking the committed icon data against its generator"
ICONS=$(mktemp -d)
python3 tools/make_icons.py "$ICONS"
cmp "$ICONS/res/quorvane.ico" res/quorvane.ico
cmp "$ICONS/ui/choose_file_icon_data.cpp" ui/choose_file_icon_data.cpp
rm -rf "$ICONS"

# --- Wine and a display ------------------------------------------------------
wine_session_start "$LOG_DIR"

# --- tests -------------------------------------------------------------------
say "running the Windows tests (one at a time)"
ctest --preset windows "$@"

# The Windows program and the native tool must write the same declare file
# for the same tree: the bundled example, the worked example, the edge tree
# of the line tests, and the corpus.
say "comparing quorvane.exe with the native tool"
cmake --preset native >"$LOG_DIR/native-configure.log"
cmake --build --preset native -j "$JOBS" --target quorvane >"$LOG_DIR/native-build.log"
OUT=$(mktemp -d)
compared=0
differ=0
by_case=0

to_windows() { printf 'Z:%s' "$1" | tr / '\\'; }

compare() {  # compare MAIN
  "$ROOT/build/native/quorvane" "$1" "$OUT/native.pbi" >/dev/null 2>"$OUT/native.err" </dev/null || true
  rm -f "$OUT/windows.pbi"
  timeout 60 wine "$BUILD/quorvane.exe" "$(to_windows "$1")" "$(to_windows "$OUT/windows.pbi")" \
    >>"$LOG_DIR/compare.log" 2>&1 </dev/null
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
    echo "differs: $1" >&2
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
  say "no corpus at $CORPUS: compared without it"
fi
rm -rf "$OUT"
say "$compared main files compared: $differ differ, $by_case only by case-blind names"
[ "$differ" = 0 ]
say "Windows tests passed"
