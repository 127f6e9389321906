#!/usr/bin/env bash
# Makes the Debian package of the tool set with CMake's own packager: a
# Release build of the shipped programs in build-release (no tests), what
# `cmake --install` puts under /usr (the programs, their manual pages,
# kv_wexel's desktop entry and icon), packed by CPack into
# dist/korvane-tools_VERSION_ARCH.deb, its dependencies worked out from the
# libraries the programs link. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --package
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
cmake --build build-release -j "$(nproc)" --target kv_shipped_programs

mkdir -p dist
rm -f dist/korvane-tools_*.deb
(cd build-release && cpack -G DEB -B "$PWD/../dist" >/dev/null)
rm -rf dist/_CPack_Packages
deb=$(ls dist/korvane-tools_*.deb)
echo "Wrote $deb:"
dpkg-deb --field "$deb" Package Version Architecture Depends | sed 's/^/  /'
