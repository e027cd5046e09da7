#!/bin/sh
# Takes docs/window.png: the main window under Wine on a virtual display,
# after the bundled example was chosen in the file dialog and "Filtern"
# pressed, with the mouse and keyboard as a user works. Installs what is
# missing (Debian, as root or with sudo).
#
#   tools/screenshot.sh [OUTPUT.png]
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$ROOT/build/windows"
LOG_DIR="$BUILD/screenshot-logs"
OUTPUT=${1:-$ROOT/docs/window.png}

. "$ROOT/tools/wine-session.sh"
wine_session_packages imagemagick xdotool

cd "$ROOT"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 4)" --target quorvane

wine_session_start "$LOG_DIR"
# The caption buttons are drawn with the Marlett font, which Wine finds only
# in the prefix's own font folder.
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
# The example where a user keeps sources, rather than under Z:\.
EXAMPLE="$WINEPREFIX/drive_c/Projekte/demo"
rm -rf "$EXAMPLE"
mkdir -p "$EXAMPLE"
cp -r "$ROOT/examples/demo/." "$EXAMPLE/"

wait_for_window() {  # wait_for_window NAME-PATTERN: its X window id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window matching '$1'" >&2
  return 1
}

# click_client X-ID X Y: a click at a point of the window's client area.
# The X window holds Wine's own frame: border on three sides, caption on top.
click_client() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  border=$(((WIDTH - 348) / 2))
  caption=$((HEIGHT - 382 - border))
  xdotool mousemove --sync $((X + border + $2)) $((Y + caption + $3)) click 1
}

wine "$BUILD/quorvane.exe" >"$LOG_DIR/quorvane.log" 2>&1 </dev/null &
window=$(wait_for_window '^Quorvane - ')
click_client "$window" 335 30                # the folder button
wait_for_window 'hle Datei' >/dev/null
xdotool type --delay 20 'C:\Projekte\demo\main.pb'
xdotool key Return
sleep 1
click_client "$window" 190 347               # "Filtern"
sleep 1
xdotool mousemove 1000 750                   # the pointer out of the picture
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p "$(dirname "$OUTPUT")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$OUTPUT"
printf '== %s (%sx%s)\n' "$OUTPUT" "$WIDTH" "$HEIGHT"
xdotool windowclose "$window" 2>/dev/null || true
