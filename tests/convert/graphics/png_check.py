#!/usr/bin/env python3
"""Checks PNG files written by the importer's encoder against their pixels,
independently of the C++ code: python3's zlib inflates the image data and
recomputes every CRC-32 and the Adler-32, and the row filters are chosen
again from the raw pixels by the encoder's rule.

Usage: png_check.py DIR

DIR holds, for every sample NAME: NAME.png, NAME.raw (the pixels given to the
encoder; 16-bit values big-endian), NAME.txt ("WIDTH HEIGHT KIND", KIND one of
gray, gray_alpha, rgb, rgba, indexed, gray16) and, for indexed, NAME.pal.
Prints one line per fault and exits 1 when there is any."""

import os
import struct
import sys
import zlib

KINDS = {  # kind: (bytes per pixel, bit depth, colour type)
    "gray": (1, 8, 0), "gray_alpha": (2, 8, 4), "rgb": (3, 8, 2), "rgba": (4, 8, 6),
    "indexed": (1, 8, 3), "gray16": (2, 16, 0),
}


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(raw, width, height, bpp):
    """The adaptive filter: five candidates per row, the cheapest by the sum
    of signed magnitudes, ties to the lower filter number."""
    stride = width * bpp
    out = bytearray()
    prior = bytes(stride)
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        candidates = []
        for f in range(5):
            line = bytearray(stride)
            for x in range(stride):
                left = row[x - bpp] if x >= bpp else 0
                up = prior[x]
                upleft = prior[x - bpp] if x >= bpp else 0
                predictor = (0, left, up, (left + up) // 2, paeth(left, up, upleft))[f]
                line[x] = (row[x] - predictor) & 0xFF
            cost = sum(v if v < 128 else 256 - v for v in line)
            candidates.append((cost, f, line))
        best = candidates[0]
        for candidate in candidates[1:]:
            if candidate[0] < best[0]:
                best = candidate
        out.append(best[1])
        out += best[2]
        prior = row
    return bytes(out)


def unfiltered(raw, width, height, bpp):
    stride = width * bpp
    return b"".join(b"\0" + raw[y * stride:(y + 1) * stride] for y in range(height))


def check(directory, name, faults):
    def fault(text):
        faults.append("%s: %s" % (name, text))

    with open(os.path.join(directory, name + ".txt")) as handle:
        width, height, kind = handle.read().split()
    width, height = int(width), int(height)
    bpp, depth, colour = KINDS[kind]
    raw = open(os.path.join(directory, name + ".raw"), "rb").read()
    png = open(os.path.join(directory, name + ".png"), "rb").read()
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        return fault("bad signature")
    at, chunks = 8, []
    while at < len(png):
        length, = struct.unpack(">I", png[at:at + 4])
        kind_bytes = png[at + 4:at + 8]
        data = png[at + 8:at + 8 + length]
        crc, = struct.unpack(">I", png[at + 8 + length:at + 12 + length])
        if crc != zlib.crc32(kind_bytes + data):
            fault("CRC of %s differs from zlib.crc32" % kind_bytes.decode())
        chunks.append((kind_bytes.decode(), data))
        at += 12 + length
    names = [c[0] for c in chunks]
    expected = ["IHDR"] + (["PLTE"] if kind == "indexed" else []) + ["IDAT", "IEND"]
    if names != expected:
        return fault("chunks %s, expected %s" % (names, expected))
    if chunks[0][1] != struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0):
        fault("bad IHDR")
    if kind == "indexed" and chunks[1][1] != open(os.path.join(directory, name + ".pal"), "rb").read():
        fault("PLTE differs from the palette")
    stream = chunks[-2][1]
    scanlines = zlib.decompress(stream)
    if stream[-4:] != struct.pack(">I", zlib.adler32(scanlines)):
        fault("Adler-32 differs from zlib.adler32")
    if kind in ("indexed", "gray16"):
        wanted = unfiltered(raw, width, height, bpp)
    else:
        wanted = filter_rows(raw, width, height, bpp)
    if scanlines != wanted:
        stride = width * bpp + 1
        rows = [y for y in range(height) if scanlines[y * stride:(y + 1) * stride] != wanted[y * stride:(y + 1) * stride]]
        fault("scanlines differ from the filter rule in rows %s" % rows[:10])


def main(argv):
    directory = argv[0]
    names = sorted(f[:-4] for f in os.listdir(directory) if f.endswith(".png"))
    faults = []
    for name in names:
        check(directory, name, faults)
    for line in faults:
        print(line)
    print("%d checked, %d faults" % (len(names), len(faults)))
    return 1 if faults or not names else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
