# What scripts/screenshots.sh uses on both systems' windows (sourced).

# Waits for a window with this exact title and prints its id.
wait_for_window() {
  for _ in $(seq 300); do
    if id="$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)" && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window \"$1\" appeared" >&2
  return 1
}

# Waits for a window whose title matches this regular expression (as
# xdotool reads one) and prints its id.
wait_for_window_matching() {
  for _ in $(seq 300); do
    if id="$(xdotool search --name "$1" 2>/dev/null | head -n 1)" && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window matching \"$1\" appeared" >&2
  return 1
}
