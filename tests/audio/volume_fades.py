#!/usr/bin/env python3
"""A float32 transcription of the sample layer's levels and fades.

Usage: volume_fades.py CASES ANSWERS

CASES holds one operation a line on the sixteen plain channels of a layer
whose sample always plays (a loop); float arguments are the hexadecimal bits
of float32 values:
  reset EFFECTS         every channel stopped, then the effects volume
  play FADE             PlaySample at the effects level
  playv VOLUME FADE     PlaySampleAtVolume
  setvol CH VOLUME | fade CH VOLUME SECONDS | fadeout CH SECONDS
  effects VOLUME | update SECONDS | fades SECONDS | stop CH
ANSWERS gets one line per operation: the channel a play returned (or "-"),
the effects level, then "channel=level,fade,remaining,target" for every busy
channel, the floats as float32 bits.
"""

import math
import struct
import sys


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def bits(x):
    return "%08x" % struct.unpack("<I", struct.pack("<f", x))[0]


def trunc(x):
    return int(x)  # toward zero, as the C++ conversion


def volume_level(v):
    if math.isnan(v):
        return 0
    clamped = min(max(v, 0.0), 1.0)
    level = trunc(f32(clamped * 127.0))
    return 0 if level < 3 else level


class Channel:
    def __init__(self, level, relative, target):
        self.voice_open = True
        self.level = level
        self.fade = 0
        self.relative = relative
        self.target = target
        self.start = 0.0
        self.current = 0.0
        self.duration = 0.0
        self.remaining = 0.0

    def set_level(self, level):
        if self.voice_open:
            self.level = min(max(level, 0), 127)

    def present(self):
        return self.level if self.voice_open else 0


class Layer:
    def __init__(self):
        self.channels = [None] * 16
        self.effects = 0.0
        self.effects_level = 0

    def set_effects(self, v):
        self.effects = 0.0 if not v > 0.0 else (1.0 if v > 1.0 else v)
        self.effects_level = volume_level(self.effects)
        for ch in self.channels:
            if ch is not None and ch.fade == 0:
                ch.set_level(volume_level(f32(self.effects * ch.relative)))

    def play(self, level, fade_in, relative):
        for i, ch in enumerate(self.channels):
            if ch is None:
                record = Channel(0 if fade_in > 0 else level, relative, float(level))
                if fade_in > 0:
                    record.fade = 1
                    record.duration = record.remaining = fade_in
                self.channels[i] = record
                return i
        return -1

    def get(self, i):
        return self.channels[i] if 0 <= i < 16 else None

    def update_fades(self, dt):
        for ch in self.channels:
            if ch is None or ch.fade == 0:
                continue
            ch.remaining = f32(ch.remaining - dt)
            if ch.remaining < 0.0:
                ch.set_level(trunc(ch.target))
                if ch.fade == 2:
                    ch.voice_open = False
                    ch.level = 0
                ch.fade = 0
            elif ch.duration == 0.0:
                ch.set_level(0)
            else:
                step = f32(f32(f32(ch.target - ch.start) / ch.duration) * dt)
                ch.current = f32(ch.current + step)
                ch.set_level(trunc(ch.current))

    def update(self, dt):
        self.update_fades(dt)
        for i, ch in enumerate(self.channels):
            if ch is not None and not ch.voice_open:
                self.channels[i] = None

    def run(self, words):
        op, args = words[0], words[1:]
        result = None
        if op == "reset":
            self.channels = [None] * 16
            self.set_effects(from_bits(args[0]))
        elif op == "play":
            result = self.play(self.effects_level, from_bits(args[0]), self.effects)
        elif op == "playv":
            volume = from_bits(args[0])
            result = self.play(volume_level(f32(volume * self.effects)), from_bits(args[1]), volume)
        elif op == "setvol":
            ch = self.get(int(args[0]))
            if ch is not None:
                volume = from_bits(args[1])
                ch.set_level(volume_level(f32(volume * self.effects)))
                ch.relative = volume
        elif op == "fade":
            ch = self.get(int(args[0]))
            if ch is not None:
                volume = from_bits(args[1])
                ch.relative = volume
                ch.target = float(volume_level(f32(volume * self.effects)))
                ch.start = ch.current = float(ch.present())
                ch.duration = ch.remaining = from_bits(args[2])
                ch.fade = 1
        elif op == "fadeout":
            ch = self.get(int(args[0]))
            if ch is not None:
                ch.target = 0.0
                ch.start = ch.current = float(ch.present())
                ch.duration = ch.remaining = from_bits(args[1])
                ch.fade = 2
        elif op == "effects":
            self.set_effects(from_bits(args[0]))
        elif op == "update":
            self.update(from_bits(args[0]))
        elif op == "fades":
            self.update_fades(from_bits(args[0]))
        elif op == "stop":
            i = int(args[0])
            if 0 <= i < 16:
                self.channels[i] = None
        else:
            raise ValueError(op)
        line = ["-" if result is None else str(result), "e%d" % self.effects_level]
        for i, ch in enumerate(self.channels):
            if ch is not None:
                line.append("%d=%d,%d,%s,%s" % (i, ch.present(), ch.fade, bits(ch.remaining), bits(ch.target)))
        return " ".join(line)


def main(argv):
    layer = Layer()
    with open(argv[1]) as cases, open(argv[2], "w") as answers:
        for line in cases:
            answers.write(layer.run(line.split()) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
