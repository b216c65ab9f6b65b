#!/usr/bin/env python3
"""The programs load FFmpeg only when a movie is to play.

Usage: needed_libraries.py PROGRAM...

Reads each program's DT_NEEDED entries with `readelf -d` and fails when any
names one of FFmpeg's libraries (libavformat, libavcodec, libavutil,
libswresample, libswscale, libavdevice, libavfilter), which would make the
dynamic loader resolve them, and all they bring in, at every exec.
"""
import re
import subprocess
import sys

FFMPEG = re.compile(r"^lib(avformat|avcodec|avutil|swresample|swscale|avdevice|avfilter)\.so")


def main():
    failures = 0
    for program in sys.argv[1:]:
        out = subprocess.run(["readelf", "-d", program], capture_output=True, text=True, check=True).stdout
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out)
        if not needed:
            print("FAILED: %s: no NEEDED entries read" % program)
            failures += 1
        for name in needed:
            if FFMPEG.match(name):
                print("FAILED: %s needs %s at exec" % (program, name))
                failures += 1
        print("%s: %d libraries at exec: %s" % (program, len(needed), " ".join(needed)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
