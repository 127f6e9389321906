#!/usr/bin/env bash
# Builds in release mode and runs the palgen benchmark on generated pictures:
# whole runs of palgen beside the straightforward palgen on 400 pictures and
# (fully literal) on the first 120, -full on the first 120, and the
# straightforward stages on the first 40. The pictures are kept in
# out/bench/palgen for later runs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
cmake --build build-release --target palgen palgen_straight palgen_bench
mkdir -p out/bench/palgen
build-release/bench/palgen_bench out/bench/palgen "${1:-400}" "${2:-120}" "${3:-40}"
