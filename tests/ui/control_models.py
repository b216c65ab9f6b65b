#!/usr/bin/env python3
"""Independent python3 copies of the GUI's controls, answering cases the C++
tests write. Every number that the controls keep in single precision is
rounded to float32 after each operation.

Usage: control_models.py button|adjust|slider CASES ANSWERS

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
"""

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


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    mode, cases, answers = sys.argv[1:]
    answer = {"button": answer_button}[mode]
    with open(cases, encoding="utf-8") as source, open(answers, "w", encoding="utf-8") as out:
        for line in source:
            out.write(answer(line.rstrip("\n")) + "\n")


if __name__ == "__main__":
    main()
