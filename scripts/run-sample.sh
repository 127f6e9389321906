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

echo "=== Texture set: palgen gfx, then palfit gfx gfx8 (palette from gfx/colormap.bmp) ==="
# As the texture-set script runs them: palgen makes gfx/colormap.bmp from
# every texture, palfit converts the textures through it (no palette.act).
mkdir -p "$out/textures"
cp -r samples/textures/gfx "$out/textures/gfx"
(cd "$out/textures" && "$bin/palgen" gfx && "$bin/palfit" gfx gfx8)

echo
echo "Done; the results are in out/sample."
