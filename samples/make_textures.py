#!/usr/bin/env python3
"""Makes the bundled sample texture set in samples/textures (standard library only).

gfx/ holds 24-bit textures with many more than 256 colours, two 8-bit ones,
a clip.bmp and a sub-folder; palette.act is a 256-colour palette. The
pictures are drawn from fixed formulas, so running this again gives the same
bytes.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "textures")


def write_bmp(path, width, height, pixels, palette=None):
    """pixels: rows top to bottom; (r, g, b) tuples, or indices when palette is given."""
    bytes_per_pixel = 1 if palette else 3
    stride = (width * bytes_per_pixel + 3) // 4 * 4
    rows = []
    for row in reversed(pixels):
        if palette:
            data = bytes(row)
        else:
            data = b"".join(bytes((b, g, r)) for (r, g, b) in row)
        rows.append(data + b"\0" * (stride - len(data)))
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette) if palette else b""
    offset = 54 + len(table)
    image = b"".join(rows)
    colours = 256 if palette else 0
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8 if palette else 24, 0, len(image), 0, 0, colours, colours)
    with open(path, "wb") as f:
        f.write(header + info + table + image)


def clamp(v):
    return max(0, min(255, int(v)))


def noise(x, y, seed):
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return (n ^ (n >> 16)) & 0xFF


def texture(size, colour_at):
    return [[tuple(clamp(c) for c in colour_at(x, y)) for x in range(size)] for y in range(size)]


TEXTURES = {
    "rock1.bmp": (64, lambda x, y: (110 + noise(x, y, 1) // 4, 95 + noise(x, y, 2) // 5, 80 + noise(x, y, 3) // 6)),
    "brick_red.bmp": (64, lambda x, y: ((170 if (y % 16) and ((x + (y // 16) * 8) % 32) else 90) + noise(x, y, 4) // 8,
                                        60 + noise(x, y, 5) // 8, 45 + noise(x, y, 6) // 10)),
    "a5_grass.bmp": (32, lambda x, y: (40 + noise(x, y, 7) // 8, 120 + noise(x, y, 8) // 3, 30 + noise(x, y, 9) // 8)),
    "x0_sky.bmp": (32, lambda x, y: (90 + y * 2, 140 + y * 2, 230)),
    "lava.bmp": (64, lambda x, y: (200 + 55 * math.sin((x + y) / 6.0), 90 + 80 * math.sin(x / 9.0) * math.cos(y / 7.0), 10)),
    "water_1.bmp": (32, lambda x, y: (20 + noise(x, y, 10) // 16, 60 + 30 * math.sin(x / 4.0), 150 + 40 * math.cos(y / 5.0))),
    "magenta_mask.bmp": (16, lambda x, y: (255, 0, 255) if (x // 4 + y // 4) % 2 else (200, 200, 40 + x * 8)),
    "clip.bmp": (16, lambda x, y: (128, 128, 128)),
}
SUBFOLDER_TEXTURES = {
    "metal/plate.bmp": (64, lambda x, y: (140 + noise(x, y, 11) // 6 - (30 if x % 16 == 0 or y % 16 == 0 else 0),) * 3),
}


def grey_ramp_palette():
    return [(i, i, i) for i in range(256)]


def act_palette():
    """Six levels of red, green and blue, a grey ramp, magenta at 255."""
    colours = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    colours += [(i * 6 + 3, i * 6 + 3, i * 6 + 3) for i in range(39)]
    colours.append((255, 0, 255))
    return colours


def main():
    gfx = os.path.join(OUT, "gfx")
    os.makedirs(os.path.join(gfx, "metal"), exist_ok=True)
    for name, (size, colour_at) in {**TEXTURES, **SUBFOLDER_TEXTURES}.items():
        write_bmp(os.path.join(gfx, name), size, size, texture(size, colour_at))

    ramp = grey_ramp_palette()
    write_bmp(os.path.join(gfx, "panel8.bmp"), 16, 16, [[(x * 16 + y) % 256 for x in range(16)] for y in range(16)], ramp)
    write_bmp(os.path.join(gfx, "stripes8.bmp"), 32, 16, [[(x // 4) * 30 for x in range(32)] for y in range(16)], ramp)

    palette = act_palette()
    assert len(palette) == 256
    with open(os.path.join(OUT, "palette.act"), "wb") as f:
        f.write(b"".join(bytes(c) for c in palette))


if __name__ == "__main__":
    main()
