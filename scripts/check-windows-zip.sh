#!/usr/bin/env bash
# Tries the Windows download as a user would: checks dist/korvane-tools-*-
# win64.zip (made by scripts/build-windows.sh) against its .sha256 file,
# unpacks it into a folder of a fresh wine prefix and runs each program once
# from there: every console program with no arguments (kvpak and kvcsv in an
# empty folder), kv_wexel's settings action, and palgen, palfit and palcheck on the
# sample textures, whose files must have the bytes the unstripped build
# (build-windows/bin) writes. Prints one line per check and ends with
# status 1 when any failed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${WINEPREFIX:-}" ]; then
  exec scripts/with-wine.sh "$0" "$@"
fi

shopt -s nullglob
zips=(dist/korvane-tools-*-win64.zip)
if ((${#zips[@]} != 1)); then
  echo "check-windows-zip: expected one dist/korvane-tools-*-win64.zip, found ${#zips[@]}; run scripts/build-windows.sh" >&2
  exit 1
fi
zip="${zips[0]}"
work="$WINEPREFIX/drive_c/Korvane tests"
tools="$work/KV tools"
mkdir -p "$tools"

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...: one line, passed or failed
  local what="$1"
  shift
  if "$@" >"$work/check.log" 2>&1; then
    echo "ok      $what"
    passed=$((passed + 1))
  else
    echo "FAILED  $what"
    sed 's/^/        /' "$work/check.log"
    failed=$((failed + 1))
  fi
}

# Runs a program of the unpacked folder in a folder: it must start, end by
# itself with a status of at most MOST (a usage error is 1 or 2), and say
# something.
runs() {  # runs MOST FOLDER PROGRAM [ARGUMENTS...]
  local most="$1" folder="$2" program="$3"
  shift 3
  local status=0
  (cd "$folder" && wine "$tools/$program" "$@" </dev/null >"$work/run.out" 2>&1) || status=$?
  sed 's/^/  | /' "$work/run.out" | head -4
  echo "  status $status"
  [ "$status" -le "$most" ] && [ -s "$work/run.out" ]
}

readme_is_plain_crlf() {
  LC_ALL=C awk 'BEGIN {bad = 0} /[^\t\r -~]/ || !/\r$/ {bad++; print FNR": "$0} END {exit bad > 0}' "$tools/README.txt"
}

check "$(basename "$zip") matches its SHA-256 file" bash -c "cd dist && sha256sum -c '$(basename "$zip").sha256'"
check "unpacks into a folder" unzip -q -o "$zip" -d "$tools"
check "README.txt is plain text with CR LF line ends" readme_is_plain_crlf

mkdir -p "$work/empty/src/data"
for program in "$tools"/*.exe; do
  name="$(basename "$program")"
  case "$name" in
    kv_wexel.exe) check "$name settings runs" runs 0 "$work/empty" "$name" settings ;;
    kvpak.exe | kvcsv.exe) check "$name runs in an empty folder" runs 2 "$work/empty/src/data" "$name" ;;
    *) check "$name runs without arguments" runs 2 "$work/empty" "$name" ;;
  esac
done

# The texture sample through the download's programs and the build's.
for build in download build; do
  mkdir -p "$work/$build"
  cp -r samples/textures/gfx "$work/$build/gfx"
done
bin="$PWD/build-windows/bin"
(cd "$work/build" && wine "$bin/palgen.exe" gfx >/dev/null && wine "$bin/palfit.exe" gfx gfx8 >/dev/null &&
  wine "$bin/palcheck.exe" gfx gfx8 >/dev/null)
check "palgen.exe gfx on the sample textures" runs 0 "$work/download" palgen.exe gfx
check "palfit.exe gfx gfx8 after it" runs 0 "$work/download" palfit.exe gfx gfx8
check "palcheck.exe gfx gfx8 after them" runs 0 "$work/download" palcheck.exe gfx gfx8
check "their files have the unstripped build's bytes" diff -r "$work/build" "$work/download"

echo "check-windows-zip: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
