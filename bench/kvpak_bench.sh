#!/usr/bin/env bash
# Benchmarks kvpak on a generated data tree (textures, maps, models, sounds,
# music, programs, tables; made by samples/make_data_tree.py, about 250 MB
# unless a size in MB is given), in out/bench-kvpak:
#   1. the codec in memory (kvpak_bench) against gzip -6 on the same files:
#      compression and decompression in MB/s of process CPU time;
#   2. a whole kvpak default run against zip -r -6 of the same tree, wall
#      and CPU time, and kvpak's peak memory against the largest file;
#   3. kvpak's peak memory on a tree that holds one large map (about 40 MB).
# Every timing is the best of three runs. Needs gzip, zip and GNU time.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in gzip zip python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "This benchmark needs $tool (Debian package: $tool)."
    exit 1
  fi
done
if [ ! -x /usr/bin/time ]; then
  echo "This benchmark needs GNU time (Debian package: time)."
  exit 1
fi

megabytes=${1:-250}
scripts/build.sh >/dev/null
bin=$PWD/build/bin
work=$PWD/out/bench-kvpak
rm -rf "$work"
mkdir -p "$work/src"
python3 samples/make_data_tree.py --megabytes "$megabytes" --out "$work/src/data"
tree=$work/src/data

# Runs a shell command three times; prints the best "wall user+sys maxKB"
# (best by CPU time).
best_of_three() {
  local best=""
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" bash -c "$1"
    local line
    line=$(awk '{printf "%.2f %.2f %d", $1, $2 + $3, $4}' "$work/time.txt")
    if [ -z "$best" ] || awk -v a="$line" -v b="$best" 'BEGIN {split(a, x, " "); split(b, y, " "); exit !(x[2] < y[2])}'; then
      best=$line
    fi
  done
  echo "$best"
}

echo
echo "=== 1. Codec in memory against gzip -6, the files kvpak compresses ==="
"$PWD/build/bench/kvpak_bench" "$tree" "$work/files.txt" | tee "$work/codec.txt"
ours_compress=$(awk '/^MBPS/ {print $3}' "$work/codec.txt")
ours_decompress=$(awk '/^MBPS/ {print $5}' "$work/codec.txt")
bytes=$(xargs -d '\n' cat <"$work/files.txt" | wc -c)

gzip_compress=$(best_of_three "xargs -d '\n' gzip -6 -c <'$work/files.txt' >'$work/files.gz'")
gzip_decompress=$(best_of_three "gzip -d -c '$work/files.gz' >/dev/null")
awk -v bytes="$bytes" -v gz="$(stat -c %s "$work/files.gz")" -v c="$gzip_compress" -v d="$gzip_decompress" \
    -v oc="$ours_compress" -v od="$ours_decompress" 'BEGIN {
  split(c, tc, " "); split(d, td, " ");
  gc = bytes / 1e6 / tc[2]; gd = bytes / 1e6 / td[2];
  printf "gzip -6:     compress   %8.1f MB/s (compressed to %.1f%% of the input)\n", gc, 100 * gz / bytes;
  printf "gzip -d:     decompress %8.1f MB/s\n", gd;
  printf "ratio kvpak / gzip: compression %.1fx, decompression %.1fx\n", oc / gc, od / gd;
}'

echo
echo "=== 2. kvpak default run against zip -r -6 of the same tree ==="
mkdir -p "$work/empty/src/data"
baseline=$(best_of_three "cd '$work/empty/src/data' && '$bin/kvpak' >/dev/null")
kvpak_time=$(best_of_three "cd '$tree' && '$bin/kvpak' >'$work/kvpak.log'")
zip_time=$(best_of_three "rm -f '$work/tree.zip' && cd '$tree' && zip -q -r -6 '$work/tree.zip' .")
tree_bytes=$(find "$tree" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
largest=$(find "$tree" -type f -printf '%s\n' | sort -n | tail -1)
archives=$(find "$work/dst" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
awk -v k="$kvpak_time" -v z="$zip_time" -v base="$baseline" -v tree="$tree_bytes" -v largest="$largest" -v out="$archives" \
    -v zipped="$(stat -c %s "$work/tree.zip")" 'BEGIN {
  split(k, tk, " "); split(z, tz, " "); split(base, tb, " ");
  printf "tree: %.1f MB; largest file %.2f MB\n", tree / 1e6, largest / 1e6;
  printf "kvpak default run: %.2f s wall, %.2f s CPU, peak memory %.1f MB; output %.1f MB (loose files and archives)\n",
         tk[1], tk[2], tk[3] / 1024, out / 1e6;
  printf "zip -r -6:         %.2f s wall, %.2f s CPU; output %.1f MB\n", tz[1], tz[2], zipped / 1e6;
  printf "ratio zip / kvpak: %.1fx wall, %.1fx CPU\n", tz[1] / tk[1], tz[2] / tk[2];
  printf "kvpak memory above its start-up size (%.1f MB, a run on an empty tree): %.1f MB = %.1f x the largest file\n",
         tb[3] / 1024, (tk[3] - tb[3]) / 1024, (tk[3] - tb[3]) * 1024 / largest;
}'
grep -q "No Errors" "$work/kvpak.log" && echo "kvpak reported no errors."
for archive in "$work"/dst/*/data/*.pak; do "$bin/kvunpak" -t "$archive" | tail -1 | sed "s|^|${archive#$work/}: |"; done

echo
echo "=== 3. kvpak memory with one large file ==="
mkdir -p "$work/large/src/data"
find "$tree/maps" -name '*.bsp' | sort | head -36 | xargs cat >"$work/large/src/data/large.bsp"
large=$(stat -c %s "$work/large/src/data/large.bsp")
large_time=$(best_of_three "cd '$work/large/src/data' && '$bin/kvpak' -mappak >/dev/null")
awk -v t="$large_time" -v base="$baseline" -v large="$large" 'BEGIN {
  split(t, tt, " "); split(base, tb, " ");
  printf "one file of %.1f MB: peak memory %.1f MB, %.1f MB above start-up = %.1f x the file\n",
         large / 1e6, tt[3] / 1024, (tt[3] - tb[3]) / 1024, (tt[3] - tb[3]) * 1024 / large;
}'
