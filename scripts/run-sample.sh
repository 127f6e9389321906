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

echo "=== Texture set: palgen gfx, palfit gfx gfx8 (palette from gfx/colormap.bmp), palcheck gfx gfx8 ==="
# As the texture-set script runs them: palgen makes gfx/colormap.bmp from
# every texture, palfit converts the textures through it (no palette.act).
mkdir -p "$out/textures"
cp -r samples/textures/gfx "$out/textures/gfx"
(cd "$out/textures" && "$bin/palgen" gfx && "$bin/palfit" gfx gfx8 && "$bin/palcheck" gfx gfx8)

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

# The same texture set the way a level designer builds it: kv_wexel make-wals
# checks the pictures, writes kvwexel_tex.bat into the map folder and runs it
# through kvbat, from a tool folder holding palgen, palfit and clip.bmp. The
# outside tool kvdata is not part of this tool set: a clearly labelled
# stand-in takes its place (it prints "stand-in kvdata: ..." and writes
# placeholder .wal files and colormap.bmp). The settings go to a file in
# out/sample, never to the user's own.
echo
echo "=== Texture set through kv_wexel make-wals (kvbat, palgen, palfit, stand-in kvdata) ==="
tools="$out/kvtools"
mapset="$out/kvmapdev/sampleset"
textures="$out/game/data/textures/sampleset"
mkdir -p "$tools"
cp "$bin/palgen" "$bin/palfit" samples/textures/gfx/clip.bmp "$tools/"
cp "$bin/kv_standin_tool" "$tools/kvdata"
echo "kvdata in this folder is a STAND-IN for the outside tool (see scripts/run-sample.sh)." >"$tools/STAND-IN.txt"
# The checks refuse a set with 8-bit pictures: the 24-bit ones only.
mkdir -p "$mapset"
cp -r samples/textures/gfx "$mapset/gfx"
rm "$mapset/gfx/panel8.bmp" "$mapset/gfx/stripes8.bmp"
# The script first deletes the set's previous results; in folders that do
# not exist yet its del lines would print "The system cannot find the path
# specified." The folders are there as after an earlier build of the set.
mkdir -p "$textures" "$mapset/gfx8"
(cd "$tools" && "$bin/kv_wexel" make-wals "$mapset" --settings "$out/kv_wexel.reg" \
  --set GameDir="$out/game/data" --save </dev/null)
for result in colormap.bmp rock1.wal water_1.wal; do
  [ -f "$textures/$result" ] || { echo "make-wals left no $result in $textures" >&2; exit 1; }
done
echo "kv_wexel make-wals succeeded; the textures are in out/sample/game/data/textures/sampleset."

echo
echo "Done; the results are in out/sample."
