#!/usr/bin/env bash
# The Windows build's CPU time under wine against the Linux build's on the
# same inputs, with the ratio of the two, start-up aside (see
# bench/windows_bench.py):
#   bench/windows_bench.sh [textures=48] [megabytes=42] [runs=7]
# palgen on generated 24-bit textures of 256 x 256 (bench/make_bench_textures.py)
# and kvpak's default run on a generated data tree of about that many MB
# (samples/make_data_tree.py), both kept in out/bench/windows. The builds are
# the release ones: Linux in build-release (as bench/palgen_bench.sh builds
# it), Windows in build-windows (as scripts/build-windows.sh builds the
# download). KV_LINUX_BIN and KV_WINDOWS_BIN name other program folders,
# for instance an earlier commit's builds for a figure "before".
set -euo pipefail
cd "$(dirname "$0")/.."

textures=${1:-48}
megabytes=${2:-42}
runs=${3:-7}

if [ -z "${KV_LINUX_BIN:-}" ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
  cmake --build build-release --target palgen kvpak >/dev/null
fi
if [ -z "${KV_WINDOWS_BIN:-}" ]; then
  scripts/install-deps.sh --windows
  cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build-windows --target palgen kvpak >/dev/null
fi
linux_bin="$(realpath "${KV_LINUX_BIN:-build-release/bin}")"
windows_bin="$(realpath "${KV_WINDOWS_BIN:-build-windows/bin}")"

work=out/bench/windows
mkdir -p "$work"
if [ "$(cat "$work/textures.size" 2>/dev/null)" != "$textures" ]; then
  rm -rf "$work/textures"
  python3 bench/make_bench_textures.py "$work/textures/gfx" "$textures" 256
  echo "$textures" >"$work/textures.size"
fi
if [ "$(cat "$work/tree.size" 2>/dev/null)" != "$megabytes" ]; then
  rm -rf "$work/src"
  python3 samples/make_data_tree.py --megabytes "$megabytes" --out "$work/src/data" >/dev/null
  echo "$megabytes" >"$work/tree.size"
fi
scripts/with-wine.sh python3 bench/windows_bench.py "$work" "$linux_bin" "$windows_bin" "$runs"
