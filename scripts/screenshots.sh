#!/usr/bin/env bash
# Makes the pictures of kv_wexel's two dialogs for the documentation:
# docs/main-window.png and docs/advanced-options.png of the Linux window,
# docs/windows-main-window.png and docs/windows-advanced-options.png of the
# Windows one (kv_wexel.exe under wine; --linux-only skips it), and
# docs/palcheck-report.png of palcheck's page (--palcheck-only: that alone).
# Runs the real programs on a virtual X server (Xvfb) and drives them with
# the keyboard (xdotool); the settings go to a file in a temporary folder,
# never to the user's.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

windows=1
palcheck_only=0
case "${1:-}" in
  --linux-only) windows=0 ;;
  --palcheck-only) palcheck_only=1 ;;
esac

# palcheck's report page on the sample textures, as headless Chromium shows
# it: docs/palcheck-report.png.
palcheck_picture() {
  if [ ! -x build/bin/palcheck ]; then
    scripts/build.sh
  fi
  command -v chromium >/dev/null || { echo "screenshots.sh needs chromium for the picture of palcheck's page (apt-get install chromium)"; exit 1; }
  local set
  set="$(mktemp -d)"
  cp -r samples/textures/gfx "$set/gfx"
  (cd "$set" && "$root/build/bin/palgen" gfx >/dev/null && "$root/build/bin/palfit" gfx gfx8 >/dev/null &&
    "$root/build/bin/palcheck" gfx gfx8 >/dev/null)
  # No network, no profile of the user's: a browser of its own in the folder.
  chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$set/chromium" --hide-scrollbars \
    --window-size=1200,1500 --screenshot="$root/docs/palcheck-report.png" "file://$set/gfx/palcheck.html" \
    >"$set/chromium.log" 2>&1 || { cat "$set/chromium.log"; rm -rf "$set"; exit 1; }
  rm -rf "$set"
  echo "Wrote docs/palcheck-report.png."
}
palcheck_picture
if ((palcheck_only)); then
  exit 0
fi

if [ ! -x build/bin/kv_wexel ]; then
  scripts/build.sh
fi
if ((windows)) && [ ! -f build-windows/bin/kv_wexel.exe ]; then
  scripts/build-windows.sh
fi
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshots.sh needs $tool (scripts/install-deps.sh installs it)"; exit 1; }
done

work="$(mktemp -d)"
display=":$((90 + RANDOM % 400))"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

source scripts/screenshot-helpers.sh

mkdir -p "$work/kvtools"
(cd "$work/kvtools" && XDG_RUNTIME_DIR="$work" "$root/build/bin/kv_wexel" --settings "$work/kv_wexel.reg" \
  --set GameDir=/home/designer/korvane/data --set MapsDir=/home/designer/kvmapdev \
  --set MapFile=/home/designer/kvmapdev/sampleset/sample.map --set MapFolder=/home/designer/kvmapdev/sampleset \
  >"$work/kv_wexel.log" 2>&1) &
pids+=($!)

main="$(wait_for_window "KV Wexel")"
sleep 0.5
import -window "$main" docs/main-window.png

# The focus starts on the map file's "Browse..." (the default button); six
# tabs on (the checked compile type, Threads, Surface subdivide size,
# Radiosity Scale, Radiosity Bounces) lies "Advanced Compile Options...".
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab space
advanced="$(wait_for_window "Advanced Compile Options")"
sleep 0.5
import -window "$advanced" docs/advanced-options.png
xdotool key Escape
sleep 0.2
xdotool key Escape
echo "Wrote docs/main-window.png and docs/advanced-options.png."
if ((windows == 0)); then
  exit 0
fi

# The same under wine, in a prefix of its own on this display. Wine draws
# the windows' frames itself (there is no window manager); the pointer rests
# on the window so that the keys reach it.
mkdir -p "$work/wintools"
export KV_WORK="$work" KV_ROOT="$root"
scripts/with-wine.sh bash -c '
  set -euo pipefail
  source "$KV_ROOT/scripts/screenshot-helpers.sh"
  cd "$KV_WORK/wintools"
  wine "$KV_ROOT/build-windows/bin/kv_wexel.exe" --settings "Z:$KV_WORK/kv_wexel_windows.reg" \
    --set "GameDir=C:\Korvane\data" --set "MapsDir=C:\KVtools\kvmapdev" \
    --set "MapFile=C:\KVtools\kvmapdev\sampleset\sample.map" --set "MapFolder=C:\KVtools\kvmapdev\sampleset" \
    >"$KV_WORK/kv_wexel_windows.log" 2>&1 &
  main="$(wait_for_window "KV Wexel")"
  sleep 1
  import -window "$main" "$KV_ROOT/docs/windows-main-window.png"
  xdotool mousemove --window "$main" 20 20
  # The focus starts on OK; six steps back (Make WALs!, Open in Explorer,
  # the map folder'"'"'s Browse..., the map folder, Start!) lies "Advanced
  # Compile Options...".
  xdotool key --delay 50 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
  advanced="$(wait_for_window "Advanced Compile Options")"
  sleep 1
  import -window "$advanced" "$KV_ROOT/docs/windows-advanced-options.png"
  xdotool key Escape
  sleep 0.2
  xdotool key Escape
  wait
'
echo "Wrote docs/windows-main-window.png and docs/windows-advanced-options.png."
