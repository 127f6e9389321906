#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs one .exe under wine in the
# prefix that scripts/with-wine.sh made for this run.
#
# The program's output reaches CTest through a file, after the program has
# ended. A wine process that a test starts can outlive the test and would
# hold CTest's pipe open, and CTest waits for that pipe to close: wine's
# desktop process, started by the first program that opens a window, stays
# until the desktop has been idle a while, and so does anything a failed
# test leaves running.
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-run.sh: no WINEPREFIX; run the Windows tests through scripts/with-wine.sh" >&2
  exit 125
fi
export WINEDEBUG=-all
output="$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")"
trap 'rm -f "$output"' EXIT
status=0
wine "$@" >"$output" 2>&1 || status=$?
cat "$output"
exit "$status"
