#!/usr/bin/env python3
"""A transcription of the MP3 scan's frame walk (Mp3Scan Feed and Finish).

Usage: mp3_scan.py CASES ANSWERS

CASES holds one case a line: a file path and a chunk size. The file is fed
in chunks of that size, then finished. ANSWERS gets one line per case:
bitrate sampleRate notMono lengthMs frames version bitrateSum layer skip
carryLen frameBytes junkBytes valid, then the carry bytes in hexadecimal
("-" for none). Sums are held to the int32 range like the scan's.
"""

import sys

BITRATES1 = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0]
BITRATES2 = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0]
RATES1 = [44100, 48000, 32000, 0]
RATES2 = [22050, 24000, 16000, 0]
INT32_MAX = 2**31 - 1


def hold(value):
    return max(-(2**31), min(INT32_MAX, value))


class Scan:
    def __init__(self):
        self.bitrate = self.rate = self.not_mono = self.length = self.frames = 0
        self.version = self.bitrate_sum = 0
        self.layer = -1
        self.skip = 0
        self.carry = b""
        self.frame_bytes = self.junk = 0
        self.valid = 1  # the file opened

    def feed(self, chunk):
        data = self.carry + chunk
        self.carry = b""
        a = len(data)
        n = self.skip
        if n >= a:
            self.skip = n - a
            return
        while n < a:
            if a - n < 4:
                self.carry = data[n:]
                self.skip = 0
                return
            p = data[n:n + 4]
            mpeg1 = (p[1] & 0x08) != 0
            rate = (RATES1 if mpeg1 else RATES2)[(p[2] >> 2) & 3]
            if p[0] != 0xFF or p[1] < 0xE0 or rate == 0:
                self.junk += 1
                n += 1
                continue
            bitrate = (BITRATES1 if mpeg1 else BITRATES2)[p[2] >> 4]
            size = (144000 if mpeg1 else 72000) * bitrate // rate + ((p[2] >> 1) & 1)
            if size < 2 or size > 2048 or (self.frames > 0 and rate != self.rate):
                self.junk += 1
                n += 1
                continue
            if self.frames == 0:
                self.layer = (p[1] >> 1) & 3
                self.rate = rate
                self.bitrate = bitrate
                self.version = 1 if mpeg1 else 2
                self.not_mono = 0 if (p[3] & 0xC0) == 0xC0 else 1
            elif self.bitrate != 0 and self.bitrate != bitrate:
                self.bitrate = 0
            self.frames += 1
            self.frame_bytes += size
            self.bitrate_sum += bitrate
            n += size
        self.skip = n - a

    def finish(self):
        if self.frame_bytes >= self.junk and self.frames > 0:
            self.valid = 1
            per_frame = 1152 if self.version == 1 else 576
            self.length = per_frame * self.frames // (self.rate // 1000)
            self.bitrate_sum //= self.frames
        else:
            self.valid = 0

    def line(self):
        fields = [self.bitrate, self.rate, self.not_mono, hold(self.length), self.frames, self.version,
                  hold(self.bitrate_sum), self.layer, self.skip, len(self.carry), hold(self.frame_bytes),
                  self.junk, self.valid]
        return " ".join(str(v) for v in fields) + " " + (self.carry.hex() or "-")


def main(argv):
    answers = []
    with open(argv[1]) as cases:
        for case in cases:
            if not case.strip():
                continue
            path, chunk = case.rsplit(" ", 1)
            chunk = int(chunk)
            scan = Scan()
            with open(path, "rb") as handle:
                data = handle.read()
            for start in range(0, len(data), chunk):
                scan.feed(data[start:start + chunk])
            scan.finish()
            answers.append(scan.line())
    with open(argv[2], "w") as out:
        out.write("\n".join(answers) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
