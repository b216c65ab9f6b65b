#!/usr/bin/env python3
"""Independent python3 copies of the GUI's controls, answering cases the C++
tests write. Every number that the controls keep in single precision is
rounded to float32 after each operation.

Usage: control_models.py button|adjust|slider|scroll CASES ANSWERS

button  each case: "auto binding|frame;frame;..." (auto 1 when the button
        repeats its left action while held; binding 0 none, 2 state only),
        each frame "dt inside left right op" with the pointer inside (1) or
        outside (0) the button, the left and right pointer states 0-3 and
        one operation before the frame: "-" none, "L1"/"L0" latch on/off,
        "F1"/"F0" flashing on/off, "S1"/"S0" the "_STATE" variable. A frame
        is: the clock advances by dt, the left pass, the right pass, the
        tick, the draw. Answer per frame "state drawn actions clicks"
        (drawn: the frame drawn, "-" when the draw did not happen; actions:
        "L" and "R" for the left and right action in order, "-" for none;
        clicks: the click sounds of the frame) joined by ";".
adjust  each case: "mode wrap field bits" (the value's float32 bits in
        hexadecimal). Answer: "up down", the values one step up and down
        as float32 bits, "-" when the mode writes nothing.
slider  each case: the knob position's float32 bits. Answer: the applied
        value's float32 bits.
scroll  each case: "height arrow total visible position|op;op;..." with the
        ops "W w" (wheel), "T n" (a new total), "S n" (a position), "P y"
        (a press on the track at y). Answer: "position thumb_top
        thumb_length extra" at the start and after each op, joined by ";".
"""

import math
import struct
import sys


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


FIRE = f32(0.05)
FIRST_REPEAT = f32(0.75)
NEXT_REPEAT = f32(0.05)
FLASH = f32(0.75)


class Button:
    def __init__(self, auto, binding):
        self.state = 0
        self.drawn = 3
        self.dirty = True
        self.auto = auto
        self.binding = binding
        self.time = 0.0
        self.flashing = False
        self.phase = True
        self.flash_timer = 0.0
        self.delay = FIRST_REPEAT
        self.latched = False
        self.right_click = False
        self.hovered = False
        self.held = False
        self.state_var = 1

    def hit(self, inside):
        self.hovered = self.state != 3 and inside
        return self.hovered

    def left(self, now, inside, pointer, log):
        self.held = False
        if pointer == 3:
            self.hovered = False
        else:
            self.hit(inside)
        if pointer == 0:
            if self.state == 2 and not self.hovered:
                self.state = 0
            elif self.state == 0 and self.hovered:
                self.state = 2
        elif pointer == 1:
            if self.hovered and self.state == 2:
                self.state, self.time, self.delay, self.right_click = 4, now, FIRST_REPEAT, False
        elif pointer == 2:
            if self.state == 1 and self.hovered:
                if self.auto and f32(now - self.time) >= self.delay:
                    log.append("L")
                    self.held = True
                    self.time = now
                    self.delay = NEXT_REPEAT
                    return
                if not self.auto:
                    self.time = now
                self.held = True
        elif pointer == 3:
            if self.state == 2:
                self.state = 0

    def right(self, now, pointer):
        if pointer == 1 and self.hovered and self.state == 2:
            self.state, self.time, self.delay, self.right_click = 4, now, FIRST_REPEAT, True

    def tick(self, now, dt, log, clicks):
        if self.binding == 2:
            if self.state_var != 0:
                if self.state == 3:
                    self.state = 0
            else:
                self.state = 3
                return clicks
        if self.state == 3:
            return clicks
        if self.flashing:
            self.flash_timer = f32(self.flash_timer + dt)
            if self.flash_timer > FLASH:
                self.flash_timer = 0.0
                self.phase = not self.phase
                self.dirty = True
        if self.state == 1:
            if not self.latched and f32(now - self.time) >= FIRE and not self.held:
                self.state = 2 if self.hovered else 0
        elif self.state == 4 and f32(now - self.time) >= FIRE:
            clicks += 1
            log.append("R" if self.right_click else "L")
            self.state = 1
            self.time = now
        return clicks

    def frame(self):
        if self.flashing:
            return 2 if self.phase else 0
        return 1 if self.state == 4 else self.state

    def draw(self):
        if self.state == self.drawn and not self.dirty:
            return "-"
        self.drawn = self.state
        self.dirty = False
        return str(self.frame())


def answer_button(line):
    head, frames = line.split("|")
    auto, binding = (int(v) for v in head.split())
    button = Button(auto == 1, binding)
    now = 0.0
    out = []
    for frame in frames.split(";"):
        dt_text, inside, left, right, op = frame.split()
        dt = f32(float(dt_text))
        if op[0] == "L":
            button.latched = op[1] == "1"
            if button.latched:
                button.state = 1
        elif op[0] == "F":
            button.flashing = op[1] == "1"
            button.dirty = True
        elif op[0] == "S":
            button.state_var = int(op[1])
        now = f32(now + dt)
        log = []
        button.left(now, inside == "1", int(left), log)
        button.right(now, int(right))
        clicks = button.tick(now, dt, log, 0)
        drawn = button.draw()
        out.append("%d %s %s %d" % (button.state, drawn, "".join(log) or "-", clicks))
    return ";".join(out)


def bits(value):
    return "%08x" % struct.unpack("<I", struct.pack("<f", value))[0]


def from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def answer_adjust(line):
    mode, wrap, field, value_bits = line.split()
    mode, wrap, field = int(mode), wrap == "1", int(field)
    value = from_bits(value_bits)
    whole = float(math.trunc(value))
    frac = f32(value - whole)
    step = 1.0 if field == 0 else f32(0.1) if field == 1 else 0.0

    def stepped(direction):
        if direction > 0:
            v = value + step
            if v > 999.98999:
                v = whole + frac
        else:
            v = value - step
            if v < 0:
                v = abs(999.0 + frac if wrap else frac)
        if mode == 0:
            return bits(float(math.trunc(v)))
        if mode == 1:
            return bits(f32(v))
        return "-"
    return "%s %s" % (stepped(1), stepped(-1))


def answer_slider(line):
    fraction = from_bits(line)
    n = math.trunc(f32(fraction * 100.0))
    return bits(f32(n * f32(0.01)))


def trunc_sat(value):
    if value != value:
        return 0
    return max(-2 ** 31, min(2 ** 31 - 1, math.trunc(value))) if math.isfinite(value) else (
        2 ** 31 - 1 if value > 0 else -2 ** 31)


def ddiv(a, b):
    """a / b as the C++ double division: an infinity or NaN for b == 0."""
    if b != 0:
        return a / b
    return math.nan if a == 0 or a != a else math.copysign(math.inf, a)


class Scroll:
    def __init__(self, top, height, arrow, total, visible, position):
        self.top, self.arrow, self.total, self.visible, self.position = top, arrow, total, visible, position
        self.bottom = top + height
        self.track = f32(height - 2 * arrow)
        self.compute()
        self.thumb_top = top
        self.place()

    def last(self):
        return self.total - self.visible if self.total > self.visible else 0

    def compute(self):
        length = ddiv(self.track, self.total) * self.visible
        finite = math.isfinite(length)
        cut = trunc_sat(length) if finite else 0
        self.length, self.extra = cut, 0
        if not finite or cut < 6:
            self.length = 6
            self.extra = 6 - cut if finite else 6
        self.position = min(self.position, self.last())

    def place(self):
        offset = ddiv(self.track - self.extra, self.total) * self.position
        offset = offset if offset > 0 else 0.0  # max(0, nan) keeps 0
        self.thumb_top = self.top + self.arrow + trunc_sat(offset)

    def step(self, direction):
        if direction > 0 and self.position < self.last():
            self.position += 1
            self.place()
        elif direction < 0 and self.position > 0:
            self.position -= 1
            self.place()

    def state(self):
        return "%d %d %d %d" % (self.position, self.thumb_top, self.length, self.extra)


def answer_scroll(line):
    head, ops = line.split("|")
    height, arrow, total, visible, position = (int(v) for v in head.split())
    bar = Scroll(100, height, arrow, total, visible, position)
    out = [bar.state()]
    for op in ops.split(";") if ops else []:
        kind, arg = op.split()
        arg = int(arg)
        if kind == "W":
            bar.step(-1 if arg > 0 else 1 if arg < 0 else 0)
        elif kind == "T":
            if arg != bar.total:
                bar.total = arg
                bar.compute()
                bar.place()
        elif kind == "S":
            bar.position = min(arg, bar.last())
            bar.place()
        elif kind == "P":
            direction = 1 if arg > bar.thumb_top else -1
            for _ in range(bar.visible - 1):
                bar.step(direction)
        out.append(bar.state())
    return ";".join(out)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    mode, cases, answers = sys.argv[1:]
    answer = {"button": answer_button, "adjust": answer_adjust, "slider": answer_slider,
              "scroll": answer_scroll}[mode]
    with open(cases, encoding="utf-8") as source, open(answers, "w", encoding="utf-8") as out:
        for line in source:
            out.write(answer(line.rstrip("\n")) + "\n")


if __name__ == "__main__":
    main()
