#!/usr/bin/env bash
# Builds every libFuzzer target into build-fuzz/ (clang, with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each: first over its seed corpus
# (fuzz/corpus/<target>/), then SECONDS of new inputs (default 60).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# New inputs that reach new code collect in build-fuzz/corpus/<target>/ and
# are kept from run to run; the tree's seeds are only read. A crash, a hang
# (-timeout) or a runaway allocation (-rss_limit_mb, -malloc_limit_mb) is a
# finding: the script names the input that caused it and ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true

scripts/install-deps.sh --fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKV_FUZZ=ON -DKV_SANITIZE=ON -DKV_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_targets -j "$(nproc)"

targets=("$@")
if ((${#targets[@]} == 0)); then
  mapfile -t targets < build-fuzz/fuzz/targets.txt
fi

status=0
for target in "${targets[@]}"; do
  [ -n "$target" ] || continue
  seeds=fuzz/corpus/$target
  found=build-fuzz/corpus/$target
  findings=build-fuzz/findings/$target
  mkdir -p "$seeds" "$found" "$findings"
  options=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -artifact_prefix="$findings/"
           -print_final_stats=1)
  echo "== $target: the seeds, then ${seconds} s of new inputs"
  if ! build-fuzz/fuzz/"$target" "${options[@]}" -max_total_time="$seconds" "$found" "$seeds" \
      >"$findings/log.txt" 2>&1; then
    status=1
    echo "FINDING in $target:"
    grep -E 'ERROR|SUMMARY|Test unit written to' "$findings/log.txt" | head -n 20 || true
    echo "(whole log: $findings/log.txt)"
    continue
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+.*DONE' "$findings/log.txt" | tr '\n' ' '
  echo
done
exit $status
