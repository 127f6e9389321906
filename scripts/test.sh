#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
# --sanitize runs them in the sanitizer build instead; --windows builds the
# Windows programs and their download, runs their tests under wine, compares
# the files the two builds make of the sample data, and tries the download
# in a fresh wine prefix (scripts/check-windows-zip.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# The slowest test takes seconds; one that runs for minutes hangs, and is
# stopped and failed rather than left to hold up the whole run.
test_timeout=300

if [ "${1:-}" = "--windows" ]; then
  # The Linux programs too: the sample data is built with both and compared.
  scripts/install-deps.sh
  scripts/build.sh
  scripts/build-windows.sh
  status=0
  scripts/with-wine.sh bash -c \
    'status=0; ctest --test-dir build-windows --output-on-failure --timeout '"$test_timeout"' -j "$(nproc)" || status=1
     scripts/compare-builds.sh || status=1; exit $status' || status=1
  scripts/check-windows-zip.sh || status=1
  exit $status
fi

scripts/install-deps.sh
scripts/build.sh "$@"
build_dir=build
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
fi
ctest --test-dir "$build_dir" --output-on-failure --timeout "$test_timeout" -j "$(nproc)"
