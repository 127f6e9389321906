#!/usr/bin/env python3
"""Writes the seed corpora of the libFuzzer targets into fuzz/corpus/<target>/.

Each seed is a small file made here field by field: a case the target's
reader meets in normal use, or one it must refuse. Run it after changing a
target's input layout; the files it writes are kept in the tree.

    fuzz/make_seeds.py [TARGET...]
"""
import os
import random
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


# --- archives --------------------------------------------------------------

def pak(entries):
    """An archive laid out as kvpak lays it out; entries: (name, stored bytes, raw size, compressed)."""
    data, directory = b"", b""
    for name, stored, raw, compressed in entries:
        field = name.encode("latin-1")[:56]
        directory += field + b"\0" * (56 - len(field)) + u32(12 + len(data)) + u32(raw) + u32(len(stored)) + \
            u32(compressed)
        data += stored
    return b"PACK" + u32(12 + len(data)) + u32(len(directory)) + data + directory


def archives():
    t = "pak_fuzz"
    # The first byte picks the reader (1), the decoder (0) or the compressors (2).
    ten_a = bytes((0x88, ord("a"), 0xFF))
    write(t, "archive-plain-and-compressed", b"\1" + pak([("maps/e1m1.bsp", ten_a, 10, 1), ("readme.txt", b"hi", 2, 0),
                                                        ("empty.cfg", b"", 0, 0)]))
    write(t, "archive-hostile-names", b"\1" + pak([("../up.txt", b"x", 1, 0), ("ok/CON", b"x", 1, 0),
                                                 ("aux.txt", b"x", 1, 0), ("dots./x", b"x", 1, 0),
                                                 ("a:stream", b"x", 1, 0), ("C:drive", b"x", 1, 0),
                                                 ("\\abs", b"x", 1, 0), ("ok\\..\\..\\x", b"x", 1, 0)]))
    write(t, "archive-bad-entries", b"\1" + pak([("far.txt", b"", 3, 0), ("no-end.bmp", bytes((0x88, 0x61)), 10, 1),
                                               ("back.bmp", bytes((0, 0x61, 0xC1, 0, 0xFF)), 4, 1)]))
    write(t, "stream-every-token", b"\0" + u16(300) + bytes((1, 0x61, 0x62, 0x40, 0x88, 0x63, 0xC1, 0x01, 0xFE,
                                                                0x7F, 0xBF, 0x64, 0xFD, 0x00, 0xFF)))
    write(t, "compress-runs-and-matches", b"\2" + b"abcabcabcabc" + b"\0" * 70 + b"x" * 10 + bytes(range(64)) * 2)


# --- palfit's nearest colour ---------------------------------------------------

def nearest():
    t = "nearest_fuzz"
    rng = random.Random(3)

    def seed(entries, pixels):
        return bytes([len(entries) - 1]) + bytes(c for e in entries for c in e) + bytes(c for p in pixels for c in p)

    spread = [tuple(rng.randrange(256) for _ in range(3)) for _ in range(256)]
    write(t, "spread-palette", seed(spread, [tuple(rng.randrange(256) for _ in range(3)) for _ in range(20)]))
    # A short palette.act: the other entries are black.
    write(t, "three-entries", seed([(250, 10, 10), (10, 250, 10), (10, 10, 250)], [(0, 0, 0), (128, 128, 128)]))
    # Few levels: many entries equally near, the lowest index wins.
    levels = (0, 17, 34, 128, 255)
    tied = [tuple(rng.choice(levels) for _ in range(3)) for _ in range(256)]
    write(t, "tied-levels", seed(tied, [(8, 8, 8), (64, 17, 0), (191, 128, 255), (26, 26, 26)]))
    cluster = [tuple(100 + rng.randrange(9) for _ in range(3)) for _ in range(256)]
    write(t, "one-cluster", seed(cluster, [(104, 104, 104), (0, 0, 0), (255, 255, 255)]))


TARGETS = {"bmp_fuzz": pictures, "pak_fuzz": archives, "nearest_fuzz": nearest}

if __name__ == "__main__":
    for name in sys.argv[1:] or list(TARGETS):
        TARGETS[name]()
