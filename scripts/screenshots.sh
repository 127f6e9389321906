#!/usr/bin/env bash
# Makes the pictures of kv_wexel's two dialogs for the documentation:
# docs/main-window.png and docs/advanced-options.png. Runs the real program
# on a virtual X server (Xvfb) and drives it with the keyboard (xdotool);
# the settings go to a file in a temporary folder, never to the user's.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

if [ ! -x build/bin/kv_wexel ]; then
  scripts/build.sh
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

# Waits for a window with this exact title and prints its id.
wait_for_window() {
  for _ in $(seq 100); do
    if id="$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)" && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window \"$1\" appeared" >&2
  return 1
}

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
