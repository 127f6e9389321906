#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs one .exe under wine in the
# prefix that scripts/with-wine.sh made for this run.
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-run.sh: no WINEPREFIX; run the Windows tests through scripts/with-wine.sh" >&2
  exit 125
fi
export WINEDEBUG=-all
exec wine "$@"
