#!/bin/sh
# Runs a Windows program under Wine for CTest (the cross build's emulator).
# On a busy machine a Wine start now and then fails before the program
# runs at all: no line of the program's on standard output, a non-zero
# status. Such a run is started once more, and said so on standard error
# and in $QUORVANE_WINE_RETRIES (a file, when set), so that it is never
# taken for the program's own answer nor passed over unseen. A second
# failure is the result.
#
#   tools/wine-run.sh PROGRAM.exe [ARGUMENT...]
#
# Wine's own processes keep whatever output they inherit open: the program
# writes into files here, never into CTest's pipe.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
wine "$@" >"$out" 2>"$err" || status=$?
if [ "$status" != 0 ] && [ ! -s "$out" ]; then
  note="wine-run: $1 failed to start (exit status $status, no output); started once more"
  printf '%s\n' "$note" >&2
  cat "$err" >&2
  [ -n "${QUORVANE_WINE_RETRIES:-}" ] && printf '%s: %s\n' "$note" "$*" >>"$QUORVANE_WINE_RETRIES"
  status=0
  wine "$@" >"$out" 2>"$err" || status=$?
fi
cat "$out"
cat "$err" >&2
exit "$status"
