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

# Packaging: the sample data tree converted with kvcsv and packed with kvpak
# as in a game's source folder (src/data, output in dst), then checked with
# kvunpak.
echo
echo "=== Data tree: kvcsv and kvpak in src/data, archives checked with kvunpak ==="
mkdir -p "$out/src"
cp -r samples/data "$out/src/data"
(cd "$out/src/data" && "$bin/kvcsv" && "$bin/kvpak")
for archive in "$out"/dst/base/data/pak1.pak "$out"/dst/maps/data/pak2.pak "$out"/dst/models/data/pak3.pak; do
  "$bin/kvunpak" -l "$archive"
  "$bin/kvunpak" -t "$archive"
done

echo
echo "Done; the results are in out/sample."
