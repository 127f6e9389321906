#!/usr/bin/env bash
# Builds the tool set for Windows x64 with mingw-w64 into build-windows/
# (Release; programs in build-windows/bin, tests in build-windows/tests) and
# makes the download: the shipped programs, stripped, with their README.txt
# (cmake --install) in dist/korvane-tools-VERSION-win64.zip, and its
# SHA-256 checksum beside it (.sha256, the form sha256sum reads). Installs
# what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --windows
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-windows -j "$(nproc)"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-windows/CMakeCache.txt)
name="korvane-tools-$version-win64"
staging="$(mktemp -d "${TMPDIR:-/tmp}/kv-zip.XXXXXX")"
trap 'rm -rf "$staging"' EXIT
cmake --install build-windows --prefix "$staging/$name" --strip >/dev/null

# README.txt must speak of every program it comes with.
for program in "$staging/$name"/*.exe "$staging/$name"/*.com; do
  if ! grep -q "^  $(basename "$program") " "$staging/$name/README.txt"; then
    echo "build-windows.sh: packaging/windows/README.txt does not list $(basename "$program")" >&2
    exit 1
  fi
done

mkdir -p dist
rm -f dist/korvane-tools-*-win64.zip dist/korvane-tools-*-win64.zip.sha256
# The files at the top of the zip, so that they unpack into the folder chosen.
(cd "$staging/$name" && zip -q -X "$OLDPWD/dist/$name.zip" ./*)
(cd dist && sha256sum "$name.zip" >"$name.zip.sha256")
echo "Wrote dist/$name.zip ($(cd "$staging/$name" && ls | tr '\n' ' '| sed 's/ $//')) and dist/$name.zip.sha256"
