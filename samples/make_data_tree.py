#!/usr/bin/env python3
"""Makes a game source data tree for kvpak and kvcsv (standard library only).

Without arguments it writes the small bundled tree samples/data. With
--megabytes M --out DIR it writes a tree of at least M megabytes of the same
kinds of files (the benchmark uses that). The contents come from a seeded
generator, so the same arguments give the same bytes.

What the tree holds, by folder:
  textures/  8-bit .wal textures with mip levels; .tga sky pictures
  pics/      8-bit .bmp and .pcx pictures
  gfx/       24-bit .bmp pictures
  maps/      .bsp maps with their .ent entity text and .nod route files
  models/    .kvm models with a .pcx skin each
  sound/     .wav sounds;  music/  .mp3 tracks
  tables/    .csv tables;  bin/  .exe programs;  config/  .cfg and .oct files
and, to show the skip rules, a folder old_/ and files whose base name ends
in "_" (textures/base/wall_.wal, tables/draft_.csv), which the tools never
visit; textures/copy/ holds byte copies of some textures, which kvpak stores
once.
"""
import argparse
import array
import math
import os
import random
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


# ---- pictures -------------------------------------------------------------

def noise_table(base, spread):
    """Maps a random byte to base .. base + spread - 1 (palette indices)."""
    return bytes(min(255, base + v % spread) for v in range(256))


def texture8(rng, width, height, style):
    """Palette indices, rows top to bottom, in one of a few texture styles."""
    rows = []
    if style == "bricks":
        brick, mortar = noise_table(32 + rng.randrange(64), 8), noise_table(16, 3)
        for y in range(height):
            if y % 16 == 15:
                rows.append(rng.randbytes(width).translate(mortar))
                continue
            row = bytearray(rng.randbytes(width).translate(brick))
            offset = 8 if (y // 16) % 2 else 0
            for x in range(offset % 32, width, 32):
                row[x] = 16
            rows.append(bytes(row))
    elif style == "rock":
        table = noise_table(96 + rng.randrange(64), 12)
        rows = [rng.randbytes(width).translate(table) for _ in range(height)]
    elif style == "panel":
        flat = noise_table(160 + rng.randrange(32), 2)
        for y in range(height):
            if y % 32 in (0, 31):
                rows.append(bytes([200]) * width)
            else:
                row = bytearray(rng.randbytes(width).translate(flat))
                row[0::32] = bytes([200]) * len(row[0::32])
                rows.append(bytes(row))
    else:  # gradient
        for y in range(height):
            rows.append(bytes((x * 64 // width + y * 64 // height) % 256 for x in range(width)))
    return rows


def half(rows):
    return [row[::2] for row in rows[::2]]


def wal_file(rng, name, size, style):
    """A 100-byte header (name, sides, offsets of four mip levels, flags) and the levels."""
    rows = texture8(rng, size, size, style)
    levels = []
    for _ in range(4):
        levels.append(b"".join(rows))
        rows = half(rows)
    offsets, position = [], 100
    for level in levels:
        offsets.append(position)
        position += len(level)
    header = struct.pack("<32sII4I32sIII", name.encode(), size, size, *offsets, b"", 0, 0, 0)
    return header + b"".join(levels)


def grey_palette():
    return [(i, i, i) for i in range(256)]


def warm_palette():
    return [(min(255, i * 2), i, i // 2) for i in range(256)]


def bmp8_file(rows, palette):
    height, width = len(rows), len(rows[0])
    stride = (width + 3) // 4 * 4
    image = b"".join(row + b"\0" * (stride - width) for row in reversed(rows))
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = 54 + len(table)
    return (struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(image), 0, 0, 256, 256)
            + table + image)


def rgb_rows(rows, palette):
    """Turns rows of indices into rows of blue, green, red bytes."""
    bgr = [bytes((b, g, r)) for (r, g, b) in palette]
    return [b"".join(bgr[i] for i in row) for row in rows]


def bmp24_file(rows, palette):
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) // 4 * 4
    image = b"".join(row + b"\0" * (stride - width * 3) for row in reversed(rgb_rows(rows, palette)))
    return (struct.pack("<2sIHHI", b"BM", 54 + len(image), 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(image), 0, 0, 0, 0) + image)


def tga_file(rows, palette):
    height, width = len(rows), len(rows[0])
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 24, 0x20)
    return header + b"".join(rgb_rows(rows, palette))


def pcx_file(rows, palette):
    """8-bit run-length coded picture with its palette at the end."""
    height, width = len(rows), len(rows[0])
    header = struct.pack("<BBBBHHHHHH48sBBHH58s", 10, 5, 1, 8, 0, 0, width - 1, height - 1, 72, 72,
                         b"", 0, 1, width, 1, b"")
    out = bytearray()
    for row in rows:
        x = 0
        while x < width:
            run = 1
            while x + run < width and run < 63 and row[x + run] == row[x]:
                run += 1
            if run > 1 or row[x] >= 0xC0:
                out += bytes((0xC0 | run, row[x]))
            else:
                out.append(row[x])
            x += run
    return header + bytes(out) + b"\x0c" + b"".join(bytes(c) for c in palette)


# ---- maps, models, sounds, programs, tables -------------------------------

def entity_text(rng, count):
    lines = ['{\n"classname" "worldspawn"\n"message" "Korvane test map"\n}\n']
    for i in range(count):
        x, y, z = rng.randrange(-2048, 2048, 16), rng.randrange(-2048, 2048, 16), rng.randrange(0, 512, 8)
        kind = rng.choice(["light", "info_player_start", "item_health", "monster_guard", "func_door"])
        lines.append('{\n"classname" "%s"\n"origin" "%d %d %d"\n"light" "%d"\n}\n' % (kind, x, y, z, 200 + i % 5 * 50))
    return "".join(lines).encode()


def bsp_file(rng, entities, faces):
    """A header of lump offsets, then vertices, planes, faces, texture
    names, lightmaps, visibility bits and the entity text."""
    vertices = array.array("f", (float(rng.randrange(-4096, 4096, 8)) for _ in range(faces * 6)))
    planes = array.array("f")
    for _ in range(faces // 2):
        planes.extend((rng.choice((0.0, 1.0, -1.0)), 0.0, rng.choice((0.0, 1.0)), float(rng.randrange(-2048, 2048, 16))))
    face_records = array.array("i")
    for f in range(faces):
        face_records.extend((f // 2, f % 2, f * 4, 4, f % 23, f * 64))
    names = b"".join(struct.pack("<32s8f", ("base/wall%02d" % (f % 23)).encode(), 1, 0, 0, 0, 0, 1, 0, 0)
                     for f in range(23))
    light = bytearray()
    for f in range(faces):
        level = rng.randrange(40, 200)
        light += bytes(min(255, level + (x % 8) * 2 + rng.randrange(3)) for x in range(64))
    vis = bytearray(faces * 4)
    for _ in range(faces // 3):
        vis[rng.randrange(len(vis))] = 1 << rng.randrange(8)
    lumps = [entities, vertices.tobytes(), planes.tobytes(), face_records.tobytes(), names, bytes(light), bytes(vis)]
    header, position = b"KBSP" + struct.pack("<I", 38), 8 + 8 * len(lumps)
    body = b""
    for lump in lumps:
        header += struct.pack("<II", position, len(lump))
        position += len(lump)
        body += lump
    return header + body


def nod_file(rng, count):
    return b"NODS" + b"".join(struct.pack("<3hH", rng.randrange(-2048, 2048), rng.randrange(-2048, 2048),
                                          rng.randrange(0, 512), rng.randrange(count)) for _ in range(count))


def kvm_file(rng, frames, vertices):
    """A model: header, skin name, then frames of packed vertex positions."""
    out = bytearray(b"KVM1" + struct.pack("<III", frames, vertices, 1) + struct.pack("<64s", b"models/skin.pcx"))
    base = [(rng.randrange(256), rng.randrange(256), rng.randrange(256)) for _ in range(vertices)]
    for frame in range(frames):
        out += struct.pack("<3f16s", 1.0, 1.0, 1.0, ("frame%d" % frame).encode())
        out += bytes(v for (x, y, z) in base for v in ((x + frame) % 256, y, (z + frame * 2) % 256, 0))
    return bytes(out)


def wav_file(rng, samples):
    data = array.array("h", (int(8000 * math.sin(i / 9.0) + rng.randrange(-600, 600)) for i in range(samples)))
    body = data.tobytes()
    return (b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVEfmt "
            + struct.pack("<IHHIIHH", 16, 1, 1, 22050, 44100, 2, 16) + b"data" + struct.pack("<I", len(body)) + body)


def mp3_file(rng, frames):
    return b"".join(b"\xff\xfb\x90\x64" + rng.randbytes(413) for _ in range(frames))


def exe_file(rng, size):
    """A header, code-like bytes with repeated instruction patterns, sections padded with zeros."""
    out = bytearray(b"MZ" + bytes(58) + struct.pack("<I", 64) + b"PE\0\0" + bytes(444))
    patterns = [rng.randbytes(rng.randrange(3, 12)) for _ in range(40)]
    while len(out) < size:
        section = bytearray()
        while len(section) < 3000:
            section += rng.choice(patterns) if rng.random() < 0.6 else rng.randbytes(rng.randrange(1, 8))
        out += section + bytes(512 - len(section) % 512)
    return bytes(out[:size])


def csv_file(rng, rows):
    lines = ["id,name,health,damage,speed,model\r\n"]
    for i in range(rows):
        name = rng.choice(["guard", "hound", "drone", "warden", "crawler"])
        lines.append("%d,%s_%d,%d,%d,%.2f,models/%s.kvm\r\n" % (i, name, i, rng.randrange(20, 400),
                                                                  rng.randrange(1, 60), rng.random() * 3, name))
    return "".join(lines).encode()


# ---- the tree ------------------------------------------------------------

STYLES = ["bricks", "rock", "panel", "gradient"]


def write(root, path, data):
    full = os.path.join(root, *path.split("/"))
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)
    return len(data)


def write_set(root, rng, index, big):
    """One set of every kind of file; big sets have the sizes of real data."""
    tex = 128 if big else 32
    pic = 256 if big else 24
    written = 0
    tag = "%02d" % index
    first_wal = None
    for t in range(12 if big else 3):
        style = STYLES[t % 4]
        data = wal_file(rng, "base/%s%s_%d" % (style, tag, t), tex if t % 3 else tex * 2, style)
        written += write(root, "textures/base%s/%s%d.wal" % (tag, style, t), data)
        first_wal = first_wal or data
    written += write(root, "textures/copy%s/Bricks0.WAL" % tag, first_wal)  # an exact copy, and upper case
    for t in range(2 if big else 1):
        written += write(root, "textures/sky%s/sky%d.tga" % (tag, t),
                         tga_file(texture8(rng, pic, pic // 2, "gradient"), warm_palette()))
    for t in range(2 if big else 1):
        written += write(root, "pics/p%s_%d.bmp" % (tag, t), bmp8_file(texture8(rng, pic, pic, STYLES[t % 4]), grey_palette()))
        written += write(root, "pics/p%s_%d.pcx" % (tag, t), pcx_file(texture8(rng, pic // 2, pic // 2, "panel"), grey_palette()))
        written += write(root, "gfx/g%s_%d.bmp" % (tag, t), bmp24_file(texture8(rng, pic, pic, STYLES[(t + 1) % 4]), warm_palette()))
    entities = entity_text(rng, 60 if big else 4)
    written += write(root, "maps/m%s.bsp" % tag, bsp_file(rng, entities, 9000 if big else 20))
    written += write(root, "maps/m%s.ent" % tag, entities)
    written += write(root, "maps/m%s.nod" % tag, nod_file(rng, 300 if big else 10))
    written += write(root, "models/guard%s/tris.kvm" % tag, kvm_file(rng, 60 if big else 3, 400 if big else 40))
    written += write(root, "models/guard%s/skin.pcx" % tag, pcx_file(texture8(rng, pic // 2, pic // 2, "rock"), warm_palette()))
    written += write(root, "sound/s%s.wav" % tag, wav_file(rng, 60000 if big else 400))
    written += write(root, "music/track%s.mp3" % tag, mp3_file(rng, 200 if big else 2))
    written += write(root, "bin/tool%s.exe" % tag, exe_file(rng, 150000 if big else 2000))
    written += write(root, "tables/monsters%s.csv" % tag, csv_file(rng, 400 if big else 6))
    return written


def write_fixed_files(root, rng):
    """Files that appear once: configuration, the skipped examples, a table in capitals."""
    write(root, "config/default.cfg", b"bind w +forward\r\nbind s +back\r\nset sensitivity 3\r\n")
    write(root, "config/routes.oct", bytes(range(64)))
    write(root, "tables/Weapons.CSV", csv_file(rng, 3))
    write(root, "tables/draft_.csv", b"skipped,because,of,the,underscore\r\n")
    write(root, "textures/base00/wall_.wal", wal_file(rng, "skipped", 16, "rock"))
    write(root, "old_/forgotten.wal", wal_file(rng, "forgotten", 16, "rock"))
    write(root, "readme.txt", b"")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(HERE, "data"), help="folder to (re)create")
    parser.add_argument("--megabytes", type=float, default=0, help="size of a benchmark tree (default: the small sample)")
    args = parser.parse_args()
    if os.path.exists(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    rng = random.Random(1904)
    write_fixed_files(args.out, rng)
    if args.megabytes <= 0:
        write_set(args.out, rng, 0, big=False)
        write_set(args.out, rng, 1, big=False)
        return
    written, index = 0, 0
    while written < args.megabytes * 1e6:
        written += write_set(args.out, rng, index, big=True)
        index += 1
    print("wrote %.1f MB in %d sets to %s" % (written / 1e6, index, args.out))


if __name__ == "__main__":
    main()
