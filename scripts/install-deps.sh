#!/usr/bin/env bash
# Installs the Debian packages that building and testing need; only the
# missing ones, so a prepared machine needs no network. --windows: those of
# the Windows build instead; --fuzz: those of the fuzz targets; --package:
# those of the Debian package.
set -euo pipefail

# python3-pil: an independent BMP reader that checks the files we write.
# qt6-base-dev: kv_wexel's window. xvfb, xdotool, imagemagick: the window's
# pictures made by scripts/screenshots.sh. zlib1g-dev: palcheck's pictures.
packages=(g++ cmake ninja-build libgtest-dev python3-pil qt6-base-dev xvfb xdotool imagemagick zlib1g-dev)
# --windows: the Windows build and its tests. mingw-w64's posix-threads g++,
# GoogleTest's source for it, wine (64-bit only) with its fonts to run the
# tests, zip for the download, xvfb for a display the window tests can use,
# zlib for palcheck.
if [ "${1:-}" = "--windows" ]; then
  packages=(cmake ninja-build mingw-w64 g++-mingw-w64-x86-64-posix googletest libz-mingw-w64-dev wine fonts-wine zip
            xvfb)
fi
# --fuzz: the fuzz targets. clang with libFuzzer and the sanitizers' runtime.
if [ "${1:-}" = "--fuzz" ]; then
  packages=(cmake ninja-build clang libclang-rt-14-dev qt6-base-dev)
fi
# --package: the Debian package (dpkg-shlibdeps of dpkg-dev works out its
# dependencies) of a Release build.
if [ "${1:-}" = "--package" ]; then
  packages=(g++ cmake ninja-build qt6-base-dev dpkg-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
