#!/usr/bin/env python3
"""Checks the PNG files of 16-bit frames against a transcription of the writer.

Usage: png16_check.py DIR

DIR holds pairs NAME.frame (little-endian int32 width, height, stride, then
stride x height 16-bit RGB555 pixels) and NAME.png. For each pair: pngcheck
accepts the file; its chunks are IHDR, IDAT, IEND with correct CRCs and the
header of an 8-bit RGB image; python3's zlib inflates IDAT to the filter-0
rows of the transcription; ImageMagick (convert f.png rgb:-) decodes it to
the transcription's RGB bytes. Prints "checked N" and exits 0 when all hold;
otherwise prints every failure and exits 1.
"""
import os
import struct
import subprocess
import sys
import zlib


def widen(c):
    return c * 8 + c // 4


def transcription(path):
    with open(path, "rb") as f:
        data = f.read()
    width, height, stride = struct.unpack_from("<iii", data, 0)
    pixels = struct.unpack_from("<%dH" % (stride * height), data, 12)
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            p = pixels[y * stride + x]
            row += bytes((widen((p >> 10) & 31), widen((p >> 5) & 31), widen(p & 31)))
        rows.append(bytes(row))
    return width, height, rows


def chunks(png):
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    at = 8
    found = []
    while at < len(png):
        (length,) = struct.unpack_from(">I", png, at)
        kind = png[at + 4:at + 8]
        body = png[at + 8:at + 8 + length]
        (crc,) = struct.unpack_from(">I", png, at + 8 + length)
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC of " + kind.decode("latin-1"))
        found.append((kind, body))
        at += 12 + length
    return found


def check(directory, name, failures):
    width, height, rows = transcription(os.path.join(directory, name + ".frame"))
    path = os.path.join(directory, name + ".png")
    with open(path, "rb") as f:
        png = f.read()
    found = chunks(png)
    kinds = [kind for kind, _ in found]
    if kinds != [b"IHDR", b"IDAT", b"IEND"]:
        failures.append("%s: chunks %r" % (name, kinds))
        return
    if found[0][1] != struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0):
        failures.append("%s: header %r" % (name, found[0][1]))
    raw = b"".join(b"\x00" + row for row in rows)
    if zlib.decompress(found[1][1]) != raw:
        failures.append("%s: zlib's inflate differs from the transcription" % name)
    result = subprocess.run(["pngcheck", "-q", path], capture_output=True, text=True)
    if result.returncode != 0:
        failures.append("%s: pngcheck: %s" % (name, result.stdout.strip()))
    result = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True)
    if result.returncode != 0 or result.stdout != b"".join(rows):
        failures.append("%s: ImageMagick's RGB differs (status %d)" % (name, result.returncode))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    directory = sys.argv[1]
    names = sorted(n[:-6] for n in os.listdir(directory) if n.endswith(".frame"))
    failures = []
    for name in names:
        try:
            check(directory, name, failures)
        except (ValueError, struct.error, zlib.error, OSError) as error:
            failures.append("%s: %s" % (name, error))
    for failure in failures:
        print("FAILED " + failure)
    print("checked %d" % len(names))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
