#!/usr/bin/env bash
# Builds the tool set for Windows x64 with mingw-w64 into build-windows/
# (programs in build-windows/bin) and packs the programs with the README into
# dist/korvane-tools-win64.zip. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --windows
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build-windows -j "$(nproc)"

programs=(palgen palfit kvpak kvunpak kvcsv kv_wexel)
files=()
for program in "${programs[@]}"; do
  if [ -f "build-windows/bin/$program.exe" ]; then
    files+=("build-windows/bin/$program.exe")
  fi
done
mkdir -p dist
rm -f dist/korvane-tools-win64.zip
zip -q -j dist/korvane-tools-win64.zip README.md "${files[@]}"
echo "Wrote dist/korvane-tools-win64.zip: README.md ${files[*]##*/}"
