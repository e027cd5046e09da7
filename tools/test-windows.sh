#!/bin/sh
# Builds the Windows program with MinGW-w64 and runs its tests under Wine,
# on a virtual X display. Installs what is missing (Debian, as root).
#
#   tools/test-windows.sh            build, then every Windows test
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
missing=""
want() {  # want PACKAGE PATH: the package is missing when PATH is
  [ -e "$2" ] || missing="$missing $1"
}
want cmake /usr/bin/cmake
want make /usr/bin/make
want g++ /usr/bin/g++
want googletest /usr/src/googletest/CMakeLists.txt
want g++-mingw-w64-x86-64-posix /usr/bin/x86_64-w64-mingw32-g++-posix
want binutils-mingw-w64-x86-64 /usr/bin/x86_64-w64-mingw32-windres
want mingw-w64-tools /usr/bin/x86_64-w64-mingw32-pkg-config
want wine /usr/bin/wine
want wine64 /usr/lib/wine/wine64
want fonts-wine /usr/share/wine/fonts
want xvfb /usr/bin/Xvfb
if [ -n "$missing" ]; then
  if [ "$(id -u)" != 0 ]; then
    echo "missing packages:$missing (run as root to install them)" >&2
    exit 1
  fi
  say "installing$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing
fi

# --- build ------------------------------------------------------------------
JOBS=$(nproc 2>/dev/null || echo 4)
say "configuring and building the windows preset"
cd "$ROOT"
cmake --preset windows
cmake --build --preset windows -j "$JOBS"

if command -v python3 >/dev/null 2>&1; then
  say "checking the committed icon data against its generator"
  ICONS=$(mktemp -d)
  python3 tools/make_icons.py "$ICONS"
  cmp "$ICONS/res/quorvane.ico" res/quorvane.ico
  cmp "$ICONS/ui/choose_file_icon_data.cpp" ui/choose_file_icon_data.cpp
  rm -rf "$ICONS"
fi

# --- Wine and a display ------------------------------------------------------
mkdir -p "$LOG_DIR"
export WINEPREFIX="$BUILD/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="  # no Mono or Gecko installer
XVFB_PID=""

cleanup() {
  # Wine's own processes end with their server.
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

display=""
for n in $(seq 90 199); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$LOG_DIR/xvfb.log" 2>&1 </dev/null &
  XVFB_PID=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
    display=":$n"
    break
  fi
  XVFB_PID=""
done
[ -n "$display" ] || { echo "no X display could be started" >&2; exit 1; }
export DISPLAY="$display"
say "Xvfb on $DISPLAY, Wine prefix $WINEPREFIX"

# Wine's background processes keep whatever output they inherit open, so
# every Wine command here writes to a file, never into a pipe.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  say "creating the Wine prefix"
  wineboot -i >"$LOG_DIR/wineboot.log" 2>&1 </dev/null
fi
# A server still running for this prefix (an earlier run) is kept.
wineserver -p >"$LOG_DIR/wineserver.log" 2>&1 </dev/null || true
# Unmanaged windows close in milliseconds and take input without a window manager.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >"$LOG_DIR/reg.log" 2>&1 </dev/null

# --- tests -------------------------------------------------------------------
say "running the Windows tests (one at a time)"
ctest --preset windows

# The Windows program and the native tool must write the same declare file.
if [ -d "$CORPUS" ]; then
  say "comparing quorvane.exe with the native tool on the corpus"
  cmake --preset native >"$LOG_DIR/native-configure.log"
  cmake --build --preset native -j "$JOBS" --target quorvane >"$LOG_DIR/native-build.log"
  OUT=$(mktemp -d)
  compared=0
  differ=0
  by_case=0
  find "$CORPUS" -name '*.pb' | sort >"$OUT/mains"
  while IFS= read -r main; do
    "$ROOT/build/native/quorvane" "$main" "$OUT/native.pbi" >/dev/null 2>"$OUT/native.err" </dev/null || true
    windows_main="Z:$(printf '%s' "$main" | tr / '\\')"
    windows_out="Z:$(printf '%s' "$OUT/windows.pbi" | tr / '\\')"
    rm -f "$OUT/windows.pbi"
    timeout 60 wine "$BUILD/quorvane.exe" "$windows_main" "$windows_out" >>"$LOG_DIR/corpus.log" 2>&1 </dev/null
    compared=$((compared + 1))
    cmp -s "$OUT/native.pbi" "$OUT/windows.pbi" && continue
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
      echo "differs where an include's name matches its file only without case: $main"
      by_case=$((by_case + 1))
    else
      echo "differs: $main" >&2
      differ=$((differ + 1))
    fi
  done <"$OUT/mains"
  rm -rf "$OUT"
  say "$compared main files compared: $differ differ, $by_case only by case-blind names"
  [ "$differ" = 0 ]
else
  say "no corpus at $CORPUS: byte comparison with the native tool skipped"
fi
say "Windows tests passed"
