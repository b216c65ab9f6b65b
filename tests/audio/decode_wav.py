#!/usr/bin/env python3
"""A transcription of the sample decoder, for the WAV variants.

Usage: decode_wav.py CASES ANSWERS
CASES holds one file path a line; ANSWERS gets "channels rate samples" for a
file the decoder takes, "rejected" for one it refuses.

What SDL does for these files is modelled as far as they need: the chunks up
to the data chunk are read, the fmt chunk gives the format, a final
incomplete frame is dropped and the fact chunk is ignored. The decoder's own
checks follow: 16-bit, one or two channels, a whole number of frames, and
the chunk walk over the RIFF length with the fact count.
"""

import struct
import sys


def u32(data, offset):
    return struct.unpack_from("<I", data, offset)[0]


def sdl_load(data):
    """(format bits, channels, rate, sample count) as SDL gives them, or None."""
    offset, end = 12, len(data)
    fmt = None
    while offset + 8 <= end:
        tag, size = data[offset:offset + 4], u32(data, offset + 4)
        body = data[offset + 8:offset + 8 + size]
        if tag == b"fmt ":
            _, channels, rate, _, align, bits = struct.unpack_from("<HHIIHH", body)
            fmt = (bits, channels, rate, align)
        elif tag == b"data":
            if fmt is None or len(body) < size:
                return None
            bits, channels, rate, align = fmt
            frames = size // align
            return bits, channels, rate, frames * channels
        offset += 8 + size + (size & 1)
    return None


def decode(data):
    if len(data) <= 11 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        return None
    riff_end = u32(data, 4) + 8
    if len(data) < riff_end:
        return None
    loaded = sdl_load(data)
    if loaded is None:
        return None
    bits, channels, rate, samples = loaded
    if bits != 16 or channels not in (1, 2) or rate <= 0 or samples <= 0:
        return None
    offset = 12
    while offset + 8 <= riff_end:
        tag, size = data[offset:offset + 4], u32(data, offset + 4)
        if offset + 8 + size > riff_end:
            return None
        if tag == b"fact" and size >= 4:
            frames = u32(data, offset + 8)
            if frames != 0 and frames * channels < samples:
                samples = frames * channels
        offset += 8 + size + (size & 1)
    return channels, rate, samples


def main(argv):
    with open(argv[1]) as cases, open(argv[2], "w") as answers:
        for line in cases:
            path = line.rstrip("\n")
            with open(path, "rb") as handle:
                result = decode(handle.read())
            answers.write("rejected\n" if result is None else "%d %d %d\n" % result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
