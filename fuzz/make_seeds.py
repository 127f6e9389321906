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


# --- palgen's median cut ---------------------------------------------------------

def median():
    t = "median_fuzz"
    rng = random.Random(5)

    def mode(list_pass, verbose, depth):
        return bytes([(1 if list_pass else 0) | (2 if verbose else 0) | depth << 2])

    def pinned(entries):
        return bytes([len(entries)]) + b"".join(bytes((r, g, b)) + u16(w) for (r, g, b, w) in entries)

    key = [(255, 0, 255, 1)]
    counted = b"".join(bytes(rng.randrange(256) for _ in range(3)) + u32(rng.randrange(1, 5000)) for _ in range(12))
    write(t, "counted-depth-3", mode(False, False, 3) + pinned(key) + counted)
    # One colour in many weights, and weights near 2^31.
    same = b"".join(bytes((40, 40, 40)) + u32(w) for w in (1, 2, 3, 0x7FFFFFF0, 0x7FFFFFFF))
    write(t, "counted-one-colour", mode(False, True, 2) + pinned([]) + same)
    entries = b"".join(bytes(rng.randrange(256) for _ in range(3)) + bytes([rng.randrange(256)]) + u16(rng.randrange(1, 300)) +
                       bytes([i % 3 == 0]) for i in range(10))
    write(t, "list-depth-4-verbose", mode(True, True, 4) + pinned([(0, 0, 0, 5), (255, 255, 255, 7)]) + entries)
    write(t, "list-depth-0", mode(True, False, 0) + pinned(key) + entries[:21])


# --- settings files ------------------------------------------------------------

def settings():
    t = "settings_fuzz"
    key = "[HKEY_CURRENT_USER\\Software\\Korvane Community\\KVWexel]"
    values = ['"GameDir"="C:\\\\Korvane\\\\data"', '"MapsDir"="C:\\\\Korvane\\\\maps \\"new\\""',
              '"nCompileThreads"=dword:00000004', '"bNoWeld"=dword:00000005', '"fRadScale"=hex:00,00,80,3f']
    regedit4 = "\r\n".join(["REGEDIT4", "", key] + values + [""]) + "\r\n"
    write(t, "regedit4", regedit4.encode())
    v5 = "\r\n".join(["Windows Registry Editor Version 5.00", "", key] + values + ['"Other"=hex(2):41,00,00,00', ""]) + "\r\n"
    write(t, "version5-utf16", b"\xff\xfe" + v5.encode("utf-16-le"))
    write(t, "version5-utf8-mark", b"\xef\xbb\xbf" + v5.encode())
    # Binary data over two lines, a name given twice (the last wins), a key
    # of another program, a kind the settings do not use.
    mixed = "\n".join(["REGEDIT4  ", "[HKEY_CURRENT_USER\\Software\\Other]", '"GameDir"="elsewhere"', key,
                       '"fRadAmbient"=hex:00,00,\\', '  00,40', '"GameDir"="first"', '"gamedir"="second"',
                       '"nRadBounces"=dword:zz', '"fRadScale"=hex:00,00,80'])
    write(t, "regedit4-mixed", mixed.encode())
    write(t, "not-an-export", b"[Settings]\nGameDir=C:\\Korvane\nREGEDIT4\n")
    write(t, "utf16-cut-short", b"\xff\xfe" + "REGEDIT4\r\n".encode("utf-16-le")[:-1])


# --- kvbat's scripts ---------------------------------------------------------------

def scripts():
    t = "script_fuzz"
    texture = "\r\n".join([
        "@echo off", "set GAME=C:\\Korvane\\data", "SET \"SET=my set & more\"", "PATH=%CD%;%PATH%",
        "cd \"%~dp0\"", "mkdir gfx > nul 2>&1", "echo.Building %SET% at %TIME% on %DATE%",
        "palgen.exe -v gfx\\*.bmp >> log.txt", "palfit \"%GAME%\\pics\" ^& done", "copy /y files\\*.* \"%GAME%\" > nul",
        "del /q gfx\\*.tmp", "kvdata -wal \"a b\" %1 %* 100%% 2> err.txt < nul", ":label", "rem %NOTSET% ^",
        "call other.bat", "goto label", "if exist x echo y", "for %%f in (*.bmp) do echo %%f", "echo a | more",
        "(echo block)", "echo %PATH:;=;%  %GAME:~3,7%", "echo ^", "continued", "pause", ""])
    write(t, "texture-script", b"\0" + texture.encode())
    write(t, "separators-and-handles", b"\0" + b"echo a && echo b || echo c & echo d 1>&2 3>x 2>>y <z\r\n@ECHO ON\r\n")
    # PATH naming the same folder again and again (a script that started
    # itself 64 times found a program 64 times slower), then another batch file.
    write(t, "path-names-folders-again", b"\0" + b"PATH=%CD%;%PATH%\r\n" * 3 + b"tool\r\nother.bat 1\r\n")
    write(t, "long-line", b"\0" + b"echo " + b"%GAME%" * 1500 + b"\r\n")
    write(t, "quoted-word", b"\1" + b"C:\\Korvane\\maps\\set 50 & (b) ^ > nul")
    write(t, "quoted-blanks", b"\1" + b" ,;= \t")


# --- kvcsv's tables ----------------------------------------------------------------

def tables():
    t = "table_fuzz"
    csv = b"name,cost,weight\r\n\"sword, long\",12,3.5\r\nshield,8,\r\n"
    write(t, "csv", b"\0" + csv)
    write(t, "vsc", b"\1" + b"CVSC" + bytes(c ^ 0xA7 for c in csv))
    write(t, "vsc-no-mark", b"\1" + bytes(c ^ 0xA7 for c in csv))
    write(t, "vsc-cut-short", b"\1" + b"CV")
    write(t, "csv-empty", b"\0")


# --- kv_wexel's command line and user paths ----------------------------------------------

def command_lines():
    t = "command_line_fuzz"
    write(t, "make-wals", b"\0" + b"\0".join([b"make-wals", b"--set", b"GameDir=C:\\Korvane\\data", b"--set",
                                              b"fRadScale=0.25", b"--write-only", b"C:\\maps\\set"]))
    write(t, "refused-sets", b"\0" + b"\0".join([b"--settings", b"x.reg", b"--set", b"nCompileType=-2147483648", b"--set",
                                                 b"bNoWeld=2", b"--set", b"fRadAmbient=1e40", b"--set", b"=x"]))
    write(t, "compile-options", b"\0" + b"\0".join([b"compile", b"--tool-dir", b"/opt/kv", b"--save", b"--halt-on-error",
                                                    b"--set", b"MapFile=a=b.map", b"--set", b"fRadMaxlight=-0"]))
    write(t, "windows-path", b"\1" + b"..\\maps\\.\\base1\\..\\x.map\0C:\\Korvane\\tools\\")
    write(t, "unc-path", b"\1" + b"\\\\srv\\share\\..\\..\\x\0\\\\srv\\share")
    write(t, "linux-path", b"\1" + b"./a//b/../../../c/\0/home/kv/")


TARGETS = {"bmp_fuzz": pictures, "pak_fuzz": archives, "nearest_fuzz": nearest, "median_fuzz": median,
           "settings_fuzz": settings, "script_fuzz": scripts, "table_fuzz": tables, "command_line_fuzz": command_lines}

if __name__ == "__main__":
    for name in sys.argv[1:] or list(TARGETS):
        TARGETS[name]()
