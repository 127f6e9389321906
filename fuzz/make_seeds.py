#!/usr/bin/env python3
"""Writes the seed corpora of the libFuzzer targets into fuzz/corpus/<target>/.

Each seed is a small file made here field by field: a case the target's
reader meets in normal use, or one it must refuse. Run it after changing a
target's input layout; the files it writes are kept in the tree.

    fuzz/make_seeds.py [TARGET...]
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def u16(v):
    return struct.pack("<H", v & 0xFFFF)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# --- pictures -------------------------------------------------------------

def bmp(width, height, bits, pixel_rows=None, palette=None, compression=0, info_size=40, offset=None, cut=None):
    """A BMP file; pixel_rows are the stored rows (bottom row first), unpadded."""
    bpp = bits // 8 if bits in (8, 24) else 1
    row = (bpp * abs(width) + 3) // 4 * 4
    table = b""
    if bits == 8:
        palette = palette or [(i, 255 - i, i // 2) for i in range(256)]
        table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    if pixel_rows is None:
        pixel_rows = [bytes((x * 7 + y * 13) & 0xFF for x in range(bpp * abs(width))) for y in range(abs(height))]
    pixels = b"".join(r + b"\0" * (row - len(r)) for r in pixel_rows)
    start = 14 + 40 + len(table)
    info = u32(info_size) + u32(width) + u32(height) + u16(1) + u16(bits) + u32(compression) + u32(len(pixels)) + \
        u32(0) + u32(0) + u32(256 if bits == 8 else 0) + u32(256 if bits == 8 else 0)
    data = b"BM" + u32(start + len(pixels)) + u32(0) + u32(start if offset is None else offset) + info + table + pixels
    return data[:cut] if cut is not None else data


def pictures():
    t = "bmp_fuzz"
    write(t, "24bit-2x2", bmp(2, 2, 24))
    write(t, "24bit-5x3", bmp(5, 3, 24))
    write(t, "8bit-5x2", bmp(5, 2, 8))
    write(t, "8bit-top-down-3x2", bmp(3, -2, 8))
    write(t, "24bit-rows-cut-short", bmp(4, 4, 24, cut=54 + 20))
    write(t, "24bit-offset-past-end", bmp(2, 2, 24, offset=4000))
    write(t, "8bit-height-0", bmp(6, 0, 8, compression=1))
    write(t, "8bit-rle", bmp(4, 4, 8, compression=1))
    write(t, "32bit", bmp(2, 2, 32))
    write(t, "info-108", bmp(2, 2, 24, info_size=108))
    write(t, "8bit-table-cut-short", bmp(2, 2, 8, cut=54 + 500))


TARGETS = {"bmp_fuzz": pictures}

if __name__ == "__main__":
    for name in sys.argv[1:] or list(TARGETS):
        TARGETS[name]()
