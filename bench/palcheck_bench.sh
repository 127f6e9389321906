#!/usr/bin/env bash
# Builds in release mode and runs the palcheck benchmark on the generated
# textures of the palgen benchmark (400 unless a number is given), kept in
# out/bench/palcheck for later runs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
cmake --build build-release --target palgen palfit palcheck palcheck_bench
mkdir -p out/bench/palcheck
build-release/bench/palcheck_bench out/bench/palcheck "${1:-400}"
