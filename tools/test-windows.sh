#!/bin/sh
# Builds the Windows program with MinGW-w64 and runs its tests under Wine,
# on a virtual X display (workflow preset "windows"): the unit, window,
# end-to-end and GUI tests, the committed fuzz inputs, the icon data check,
# and quorvane.exe against the native tool on the same trees. Installs what is
# missing (Debian, as root or with sudo).
#
#   tools/test-windows.sh            build, then every Windows test
#   tools/test-windows.sh -L gui     ... only the CTest tests chosen (ctest options)
#
# Exits non-zero on any failure. Writes only below build/ and the system's
# temporary directory.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/wine-session.sh"
. "$ROOT/tools/corpus-path.sh"
wine_session_packages python3
wine_session_start "$ROOT/build/windows/test-logs"

# Wine starts that failed before the program ran, and were started once
# more (tools/wine-run.sh), are listed at the end.
export QUORVANE_WINE_RETRIES="$ROOT/build/windows/test-logs/wine-retries.txt"
rm -f "$QUORVANE_WINE_RETRIES"

cd "$ROOT"
status=0
if [ $# -eq 0 ]; then
  cmake --workflow --preset windows || status=$?
else
  cmake --preset windows >/dev/null
  cmake --build --preset windows
  ctest --preset windows "$@" || status=$?
fi
if [ -s "$QUORVANE_WINE_RETRIES" ]; then
  echo "== Wine starts that failed before the program ran, started once more:"
  cat "$QUORVANE_WINE_RETRIES"
fi
exit "$status"
