#!/usr/bin/env python3
"""Writes COUNT 24-bit BMP textures of SIDE x SIDE into a folder (standard
library only): a smooth two-colour gradient of each picture's own with fine
noise, so that each picture adds thousands of colours of its own and the
set as a whole hundreds of thousands. The same arguments give the same bytes;
pictures already there are kept.

    make_bench_textures.py FOLDER [COUNT=48] [SIDE=256]
"""
import math
import os
import struct
import sys


def noise(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return n ^ (n >> 16)


def texture(number, side):
    """The rows of picture `number`, bottom to top, as BMP stores them."""
    hue = number * 0.61803398875
    base = [128 + 100 * math.sin(6.2831853 * (hue + c / 3.0)) for c in range(3)]
    tint = [60 * math.cos(6.2831853 * (hue * 1.7 + c / 5.0)) for c in range(3)]
    rows = []
    for y in range(side - 1, -1, -1):
        row = bytearray(3 * side)
        for x in range(side):
            n = noise(x, y, number)
            f = (x + y) / (2 * side - 2)
            # Blue, green, red: channel c of the noise goes to colour 2 - c.
            for c in range(3):
                v = base[c] + tint[c] * f + ((n >> (8 * c)) & 3) - 1.5
                row[3 * x + 2 - c] = max(0, min(255, int(v)))
        rows.append(bytes(row))
    return b"".join(rows)


def write_bmp(path, side, pixels):
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path + ".part", "wb") as out:
        out.write(header + info + pixels)
    os.replace(path + ".part", path)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 48
    side = int(sys.argv[3]) if len(sys.argv) > 3 else 256
    os.makedirs(folder, exist_ok=True)
    for number in range(count):
        path = os.path.join(folder, "tex%03d.bmp" % number)
        if not os.path.exists(path):
            write_bmp(path, side, texture(number, side))


if __name__ == "__main__":
    main()
