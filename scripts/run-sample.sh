#!/usr/bin/env bash
# Installs what is missing, builds the tool set and runs its main job on the
# bundled sample data. Everything is written below out/sample.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh
bin="$PWD/build/bin"
out="$PWD/out/sample"
rm -rf "$out"
mkdir -p "$out"

echo "=== Texture set: palfit gfx gfx8 (palette from palette.act) ==="
cp -r samples/textures "$out/textures"
cp samples/textures/palette.act "$out/textures/gfx/"
(cd "$out/textures" && "$bin/palfit" gfx gfx8)

echo
echo "Done; the results are in out/sample."
