#!/usr/bin/env bash
# Runs a command with a fresh wine prefix of its own and that prefix's wine
# server running for the whole command, then removes both:
#   scripts/with-wine.sh ctest --test-dir build-windows
# The prefix is made first (wineboot --init) and the server started after it
# ("wineserver -p", persistent, its input and output on the null device, so
# no pipe of a program's output is held open by it); the other way round, or
# with no server running, every wine start stalls for seconds.
set -euo pipefail

# Debian's wine64 has no preloader to hold the low addresses a Windows
# program expects, and its loader is not position independent: with address
# randomisation its heap starts anywhere in the gigabyte above it, and about
# one start in a few thousand it covers the page wine needs for the shared
# user data, and the program dies before its first line ("failed to map the
# shared user data"). Without randomisation the heap starts right after the
# loader every time. The setting passes to every process started from here.
if [ -z "${KV_WINE_FIXED_LAYOUT:-}" ]; then
  export KV_WINE_FIXED_LAYOUT=1
  exec setarch "$(uname -m)" --addr-no-randomize "$0" "$@"
fi

# Wine's windows need an X display (the desktop process takes the one it
# starts with): a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  exec "$(dirname "$0")/with-display.sh" "$0" "$@"
fi

prefix_home="$(mktemp -d "${TMPDIR:-/tmp}/kv-wine.XXXXXX")"
export WINEPREFIX="$prefix_home/prefix"
export WINEDEBUG=-all
# No Mono or Gecko installer prompts: the tool set needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
# Wine takes its code page from the locale: the tests of the script code
# page rules expect the ANSI code page 1252 that this locale gives.
export LC_ALL=C.UTF-8

finish() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$prefix_home"
}
trap finish EXIT

wineboot --init </dev/null >"$prefix_home/wineboot.log" 2>&1 || {
  cat "$prefix_home/wineboot.log" >&2
  echo "with-wine.sh: wineboot --init failed" >&2
  exit 1
}
# wineboot leaves its own server behind until it idles out.
wineserver -w
wineserver -p </dev/null >/dev/null 2>&1
# The first program of a prefix loads everything once: do it here. It also
# leaves the windows to wine rather than to a window manager (there is none
# on a virtual X server): wine draws their frames, and a closing window is
# not waited for.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
# A program that crashes ends at once with wine's message ("Unhandled page
# fault ...") and a failure status, instead of waiting for ever in wine's
# debugger, which no one sees.
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d false /f \
  </dev/null >/dev/null 2>&1 || true

status=0
"$@" || status=$?
exit "$status"
