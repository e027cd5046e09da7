#!/bin/sh
# Times "Filtern" in the Windows program's window under Wine on a generated
# tree of 5,000 files with 50,000 procedures: once after the main file has
# been chosen, and once more, when both panels are full and are emptied
# first. The goal is at most 10 s for each. Installs what is missing (Debian,
# as root).
#
#   bench/gui_bench.sh
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build/windows"
LOG_DIR="$BUILD/bench-logs"
TREE="$ROOT/build/bench-gui-tree"
FILES=5000
PROCEDURES_PER_FILE=10

. "$ROOT/tools/wine-session.sh"
wine_session_packages python3

cd "$ROOT"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 4)" --target quorvane quorvane_gui_bench

# The main file includes every other file.
python3 "$ROOT/bench/make_tree.py" "$TREE" "$FILES" "$PROCEDURES_PER_FILE"

wine_session_start "$LOG_DIR"
main="Z:$(printf '%s' "$TREE/main.pb" | tr / '\\')"
printf '== %d files, %d procedures: %s\n' "$FILES" $((FILES * PROCEDURES_PER_FILE)) "$main"
status=0
wine "$BUILD/quorvane_gui_bench.exe" "$main" >"$LOG_DIR/gui_bench.out" 2>"$LOG_DIR/gui_bench.err" </dev/null || status=$?
cat "$LOG_DIR/gui_bench.out"
[ "$status" = 0 ] || { cat "$LOG_DIR/gui_bench.err" >&2; exit "$status"; }
