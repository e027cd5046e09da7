# Sourced, not run: a Wine prefix and a virtual X display for the Windows
# program, shared by the test, benchmark and screenshot scripts.
#
#   . tools/wine-session.sh
#   wine_session_packages imagemagick      # install what is missing
#   wine_session_start "$LOG_DIR"          # Xvfb, prefix, wineserver, Managed=N
#
# Sets WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES and DISPLAY; an EXIT trap ends
# the Wine server and the display again. Needs ROOT (the source tree).

# wine_session_packages [EXTRA-PACKAGE...]: the build and Wine packages, and
# any extra ones, installed when missing.
wine_session_packages() {
  "$ROOT/tools/ensure-packages.sh" cmake make g++ googletest \
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools \
    wine wine64 fonts-wine xvfb "$@"
}

wine_session_stop() {
  # Wine's own processes end with their server.
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}

# wine_session_start LOG-DIR
wine_session_start() {
  log_dir=$1
  mkdir -p "$log_dir"
  export WINEPREFIX="$ROOT/build/windows/wine-prefix"  # the one the CTest preset uses
  # Wine writes a Windows name as Unix bytes in the locale's character set:
  # without a UTF-8 one (a container with no LANG) a name beyond ASCII cannot
  # be made at all. C.UTF-8 is always there; the ANSI code page stays 1252.
  case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
    *[Uu][Tt][Ff]-8* | *[Uu][Tt][Ff]8*) ;;
    *) export LC_ALL=C.UTF-8 ;;
  esac
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree=;mshtml="  # no Mono or Gecko installer
  XVFB_PID=""
  trap wine_session_stop EXIT
  trap 'exit 130' INT TERM

  display=""
  for n in $(seq 90 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$log_dir/xvfb.log" 2>&1 </dev/null &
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
  printf '== Xvfb on %s, Wine prefix %s\n' "$DISPLAY" "$WINEPREFIX"

  # Wine's background processes keep whatever output they inherit open, so
  # every Wine command here writes to a file, never into a pipe.
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    printf '== creating the Wine prefix\n'
    wineboot -i >"$log_dir/wineboot.log" 2>&1 </dev/null
    # wineboot leaves its own server running, one that ends a few seconds
    # after its last program: "wineserver -p" would find it and start no
    # persistent one, and once it ends every program starts a new server
    # that holds CTest's output for three seconds after it. Let it end first.
    timeout 60 wineserver -w >/dev/null 2>&1 </dev/null || true
  fi
  # A server still running for this prefix (an earlier run) is kept.
  wineserver -p >"$log_dir/wineserver.log" 2>&1 </dev/null || true
  # Unmanaged windows close in milliseconds and take input without a window
  # manager; they draw Wine's own title bar.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >"$log_dir/reg.log" 2>&1 </dev/null
}
