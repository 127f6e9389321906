#!/usr/bin/env bash
# Builds the sample data with the Linux programs (build/bin) and with the
# Windows programs under wine (build-windows/bin), the same steps in the same
# order as scripts/run-sample.sh, and compares every file they write byte for
# byte. Run it inside scripts/with-wine.sh; both builds must exist.
set -euo pipefail
cd "$(dirname "$0")/.."

work="$(mktemp -d "${TMPDIR:-/tmp}/kv-compare.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Runs the sample steps with one build's programs into a folder:
#   sample_run OUT PALGEN PALFIT KVCSV KVPAK
sample_run() {
  local out="$1" palgen="$2" palfit="$3" kvcsv="$4" kvpak="$5"
  mkdir -p "$out/textures" "$out/src"
  cp -r samples/textures/gfx "$out/textures/gfx"
  (cd "$out/textures" && $palgen -bmp -t gfx >/dev/null && $palfit gfx gfx8 >/dev/null)
  cp -r samples/data "$out/src/data"
  (cd "$out/src/data" && $kvcsv >/dev/null && $kvpak >/dev/null)
}

windows="$PWD/build-windows/bin"
linux="$PWD/build/bin"
sample_run "$work/linux" "$linux/palgen" "$linux/palfit" "$linux/kvcsv" "$linux/kvpak"
sample_run "$work/windows" "wine $windows/palgen.exe" "wine $windows/palfit.exe" "wine $windows/kvcsv.exe" \
  "wine $windows/kvpak.exe"

files=$(cd "$work/linux" && find . -type f | wc -l)
if diff -r "$work/linux" "$work/windows"; then
  echo "compare-builds: the Linux and the Windows build wrote the same $files files, byte for byte"
  echo "1 passed, 0 failed"
else
  echo "compare-builds: the builds' files differ (above)"
  echo "0 passed, 1 failed"
  exit 1
fi
