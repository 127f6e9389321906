#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# --sanitize runs them in the sanitizer build instead; --windows builds the
# Windows programs and runs their tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--windows" ]; then
  scripts/build-windows.sh
  exec scripts/with-wine.sh ctest --test-dir build-windows --output-on-failure -j "$(nproc)"
fi

scripts/install-deps.sh
scripts/build.sh "$@"
build_dir=build
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
fi
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
