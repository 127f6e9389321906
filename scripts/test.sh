#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# --sanitize runs them in the sanitizer build instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh "$@"
build_dir=build
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
fi
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
