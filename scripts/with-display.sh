#!/usr/bin/env bash
# Runs a command with an X display: the one DISPLAY names, else a virtual X
# server (Xvfb) of its own that lives as long as the command. Xvfb reports
# the display it took once it accepts clients (-displayfd), so nothing waits
# for a time.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then
  exec "$@"
fi
command -v Xvfb >/dev/null || { echo "with-display.sh: no DISPLAY and no Xvfb (package xvfb)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/kv-display.XXXXXX")"
xvfb_pid=""
finish() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
number=""
read -r number <"$work/display" || true
if [ -z "$number" ]; then
  cat "$work/xvfb.log" >&2
  echo "with-display.sh: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit "$status"
