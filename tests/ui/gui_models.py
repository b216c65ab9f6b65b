#!/usr/bin/env python3
"""Independent python3 copies of the GUI's text layout, rectangle reader,
dialog slide step and input state, answering cases the C++ tests write.

Usage: gui_models.py text|rects|slides|input|notice|credits CASES ANSWERS

text    each case: "font box_width box_height align x y start_x width units"
        (units: the text's UTF-16 units in hexadecimal, "-" for none). The
        fonts are those of tests/fixtures/gui_pack.py, read from their
        definition, not from the pack. Answer: the wrapped draw's lines
        "x,y,units" (x aligned) joined by ";", then " lines=N widest=W
        ellipsized=units width=T".
rects   each case: "screen_width screen_height parent_left parent_top
        parent_right parent_bottom|text" (carriage returns and line feeds written
        as "\\r" and "\\n").
        Answer: "left top right bottom", or "outside" when the reader stops.
slides  each case: "kind duration offset relative_left left screen_width
        dt dt ...". Answer: after each step "left/sliding", then "closed" or
        "open".
input   each case: "width height strict|step;step;..." with the steps
        "p valid x y count offset:data ..." (a mouse poll), "r" (a reset),
        "d1 ok", "d1 fail" (a drag start whose backend start succeeds or not)
        and "d0" (a drag end). Answer: after each step "left right dx dy
        wheel x y dragging" joined by ";".
notice  each case: "left top right bottom width passes|dt speed paused;..."
        (the notice rectangle, the text's width, the passes; per frame the
        frame time, the world's speed factor and 1 when paused). Answer:
        after each frame "text_left text_right passes active" joined by ";".
credits each case: "font,line,colour,long,kind ...|dt dt ...". Answer: after
        each update "tops countdown next finished is_finished" joined by ";"
        (tops: the entries' "top/kind" joined by ",", "-" for none).
"""

import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


class Layout:
    def __init__(self, font):
        self.font = font
        self.rects = []
        for code in range(256):
            known = font.code_point(code) is not None
            self.rects.append(font.rect(code if known else ord("?")))
        self.kerning = {}
        for position, offset in font.kerning_pairs.items():
            first, second = divmod(position, 255)
            if font.code_point(first) is not None and font.code_point(second) is not None:
                self.kerning[position] = offset

    def convert(self, units):
        out = []
        for u in units:
            if u == 0:
                break
            if u < 256:
                out.append(u)
                continue
            try:
                out.append(chr(u).encode(self.font.codepage())[0])
            except UnicodeEncodeError:
                out.append(ord("?"))
        return out

    def advance(self, c, n):
        left, _, right, _ = self.rects[c & 0xFF]
        k = self.kerning.get(c * 255 + n, 0) if n != 0 else 0
        return (((right - left) & 0xFFFF) + k) & 0xFFFF

    def width(self, text):
        return sum(self.advance(c, text[i + 1] if i + 1 < len(text) else 0) for i, c in enumerate(text))

    def walk(self, text, pen_start, width, forced_breaks, line_end):
        """Calls line_end(start, count) for every line that ends (False stops);
        returns the start of the last line, or None when stopped."""
        length = len(text)
        at = lambda k: text[k] if k < length else 0  # noqa: E731
        line_start = word_start = 0
        line_count = word_count = 0
        pen = pen_start
        i = 0
        space, tilde = ord(" "), ord("~")
        while i < length:
            c = text[i]
            pen += self.advance(c, at(i + 1))
            forced = False
            if i != 0:
                if c != space and text[i - 1] == space:
                    word_start, word_count = i, 0
                if forced_breaks and c == tilde:
                    forced = True
                    i += 1
                    word_start, word_count = i, 0
                    c = at(i)
            if c != space and (i == 0 or not forced_breaks or text[i - 1] != tilde):
                word_count += 1
            if forced or (pen > width and word_count < line_count and word_start != line_start):
                if not line_end(line_start, line_count - word_count):
                    return None
                line_start = i = word_start
                line_count = word_count = 0
                pen = pen_start
                continue
            line_count += 1
            i += 1
        return line_start

    def wrap(self, box_w, box_h, x, y, text):
        h = self.font.size
        step = int(h * f32(1.2))
        if box_h < h + step:
            return [(x, y, text)]
        lines = []
        pos = [y]

        def line_end(start, count):
            lines.append((x, pos[0], text[start:start + count]))
            pos[0] += step
            if box_h < pos[0] + h + 2:
                return False
            pos[0] += 2
            return True

        last = self.walk(text, x, box_w, True, line_end)
        if last is not None:
            lines.append((x, pos[0], text[last:]))
        return lines

    def aligned(self, align, box_w, x, text):
        if align not in (1, 2):
            return x
        spare = box_w - self.width(text)
        return x + spare if align == 1 else x + cdiv(spare, 2)

    def count_lines(self, text, width, start_x):
        ends = []
        self.walk(text, start_x, width, False, lambda s, n: ends.append(1) or True)
        return len(ends) + 1

    def widest(self, text, width, start_x):
        widths = [0]
        last = self.walk(text, start_x, width, False, lambda s, n: widths.append(self.width(text[s:s + n])) or True)
        widths.append(self.width(text[last:]))
        return max(widths)

    def ellipsize(self, text, max_width):
        if self.width(text) <= max_width:
            return text
        dots = [ord(".")] * 3
        for i in range(len(text) - 2 if len(text) >= 2 else 0, -1, -1):
            candidate = text[:i] + dots
            if self.width(candidate) <= max_width:
                return candidate
        return dots


def hexunits(units):
    return " ".join("%x" % u for u in units) if units else "-"


def answer_text(layouts, line):
    name, box_w, box_h, align, x, y, start_x, width, units = line.split(" ", 8)
    box_w, box_h, align, x, y, start_x, width = map(int, (box_w, box_h, align, x, y, start_x, width))
    layout = layouts[name]
    raw = [] if units == "-" else [int(u, 16) for u in units.split(" ")]
    text = layout.convert(raw)
    lines = ";".join("%d,%d,%s" % (layout.aligned(align, box_w, lx, t), ly, hexunits(t))
                     for lx, ly, t in layout.wrap(box_w, box_h, x, y, text))
    return "%s lines=%d widest=%d ellipsized=%s width=%d" % (
        lines, layout.count_lines(text, width, start_x), layout.widest(text, width, start_x),
        hexunits(layout.ellipsize(text, width)), layout.width(text))


def i32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value >= 1 << 31 else value


def cdiv(a, b):
    """Integer division truncated towards zero, as C does it."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def read_rect(text, screen_w, screen_h, parent):
    pos = [0]
    at = lambda: text[pos[0]] if pos[0] < len(text) else "\0"  # noqa: E731

    def skip():
        while pos[0] < len(text) and text[pos[0]] in "\t\n\r ":
            pos[0] += 1

    skip()
    flags = set()
    while at() in "BCRSYLT" and at() != "\0":
        flags.add(at())
        pos[0] += 1
    sides = []
    for k in range(4):
        if k:
            skip()
        skip()
        value = 0
        while at() not in "\0 ),":
            value = (value * 10 + ord(at()) - ord("0")) & 0xFFFFFFFF
            pos[0] += 1
        if at() == "\0":
            return None
        skip()
        sides.append(i32(value))
        if at() == ",":
            pos[0] += 1
    left, top, right, bottom = sides
    if "R" in flags:
        left, right = screen_w - left, screen_w - right
    if "B" in flags:
        top, bottom = screen_h - top, screen_h - bottom
    if "S" in flags:
        right = screen_w - right
    if "C" in flags:
        w = right - left
        left = cdiv(screen_w, 2) - cdiv(w, 2)
        right = left + w
    if "Y" in flags:
        h = bottom - top
        top = cdiv(screen_h, 2) - cdiv(h, 2)
        bottom = top + h
    pl, pt, pr, pb = parent
    if pr - pl != 0 and pb - pt != 0:
        left, top, right, bottom = left + pl, top + pt, right + pl, bottom + pt
        if right > pr or bottom > pb:
            return None
    return left, top, right, bottom


def answer_rect(line):
    head, text = line.split("|", 1)
    w, h, pl, pt, pr, pb = map(int, head.split())
    rect = read_rect(text.replace("\\r", "\r").replace("\\n", "\n"), w, h, (pl, pt, pr, pb))
    return "outside" if rect is None else "%d %d %d %d" % rect


def answer_slide(line):
    fields = line.split()
    kind, duration, offset, relative_left, left, screen_w = (int(fields[0]), f32(float(fields[1])), int(fields[2]),
                                                             int(fields[3]), int(fields[4]), int(fields[5]))
    steps = [f32(float(v)) for v in fields[6:]]
    remaining, sliding, closed = duration, True, False
    if kind == 1:
        left += screen_w - relative_left
    out = []
    for dt in steps:
        if sliding:
            remaining = f32(remaining - dt)
            if remaining < 0:
                remaining = 0.0
            distance, moves = 0, True
            if kind in (1, 4):
                distance = relative_left - left
            elif kind == 2:
                distance = screen_w - left + 100
                if screen_w < left:
                    remaining = 0.0
            elif kind == 3:
                distance = offset + relative_left - left
            else:
                moves = False
            if moves:
                try:
                    step = (duration - remaining) * distance / duration
                except ZeroDivisionError:
                    step = float("nan")
                if step == step and abs(step) < 9.2233720368547758e18:
                    left = i32(int(step) & 0xFFFFFFFF) + left
                    left = i32(left)
            if abs(remaining) <= f32(1.1920929e-7):
                remaining, sliding = 0.0, False
                if kind == 2:
                    closed = True
                kind = 0
        out.append("%d/%d" % (left, 1 if sliding else 0))
    return " ".join(out) + (" closed" if closed else " open")


class InputModel:
    """The input state's mouse part over a scripted backend that is always
    active and has the focus."""

    def __init__(self, width, height, strict):
        self.width, self.height, self.strict = width, height, strict
        self.left = self.right = self.dx = self.dy = self.wheel = self.x = self.y = 0
        self.dragging = False
        self.drag = [False, 0, 0]
        self.left_release = self.right_release = False

    def apply(self, x, y, records):
        self.dx, self.dy = x - self.x, y - self.y
        self.x, self.y = x, y
        if self.strict:
            if self.x < 0 or self.y < 0 or self.x > self.width or self.y > self.height:
                self.x = self.y = -300
        else:
            self.x = min(max(self.x, 0), max(self.width - 1, 0))
            self.y = min(max(self.y, 0), max(self.height - 1, 0))
        for side in ("left", "right"):
            value, release = getattr(self, side), getattr(self, side + "_release")
            if value == 1:
                value = 2
            if release:
                value, release = 0, False
            setattr(self, side, value)
            setattr(self, side + "_release", release)
        if self.dragging:
            self.dx = self.dy = 0
        if self.x == -300 or self.y == -300:
            return
        for offset, data in records:
            if offset == 0 and self.dragging:
                self.dx += data
            elif offset == 4 and self.dragging:
                self.dy += data
            elif offset == 8:
                self.wheel += data
            elif offset in (12, 13):
                side = "left" if offset == 12 else "right"
                value = getattr(self, side)
                if data & 0x80:
                    if value == 0:
                        setattr(self, side, 1)
                elif value == 1:
                    setattr(self, side + "_release", True)
                else:
                    setattr(self, side, 0)

    def poll(self, valid, x, y, count, records):
        count = min(max(count, 0), 60)
        self.wheel = 0
        if valid:
            if self.drag[0]:
                x, y = self.drag[1], self.drag[2]
            self.apply(x, y, records[:count])

    def reset(self):
        self.drag[0] = False
        self.dragging = False
        self.x = self.y = -300
        self.left = self.right = self.dx = self.dy = self.wheel = 0
        self.left_release = self.right_release = False

    def set_drag(self, on, starts):
        if on == self.drag[0]:
            return
        self.dx = self.dy = 0
        if not on:
            self.drag[0] = False
            self.dragging = False
            return
        self.drag = [True, self.x, self.y]
        self.dragging = True
        if not starts:
            self.reset()

    def state(self):
        return "%d %d %d %d %d %d %d %d" % (self.left, self.right, self.dx, self.dy, self.wheel, self.x, self.y,
                                            1 if self.dragging else 0)


def answer_input(line):
    head, steps = line.split("|", 1)
    width, height, strict = map(int, head.split())
    model = InputModel(width, height, strict == 1)
    out = []
    for step in steps.split(";"):
        fields = step.split()
        if fields[0] == "p":
            records = [tuple(int(v) for v in f.split(":")) for f in fields[5:]]
            model.poll(fields[1] == "1", int(fields[2]), int(fields[3]), int(fields[4]), records)
        elif fields[0] == "r":
            model.reset()
        elif fields[0] == "d1":
            model.set_drag(True, fields[1] == "ok")
        else:
            model.set_drag(False, True)
        out.append(model.state())
    return ";".join(out)


def wrap32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def answer_notice(line):
    head, steps = line.split("|")
    left, top, right, bottom, width, passes = (int(v) for v in head.split())
    text_left, text_right = right - 1, width + right
    active = True
    out = []
    for step in steps.split(";"):
        dt, speed, paused = step.split()
        dt, speed = f32(float(dt)), f32(float(speed))
        if active and paused == "0":
            distance = min(dt, 0.5) * 80.0 * speed
            move = int(distance) if -2147483649.0 < distance < 2147483648.0 else -(1 << 31)
            text_left, text_right = wrap32(text_left - move), wrap32(text_right - move)
            if text_left <= left + 5 and text_right < right - 40 and passes == 1:
                shift = wrap32(left - text_left)
                text_left, text_right = wrap32(text_left + shift), wrap32(text_right + shift)
                active = False
            if active and text_right < left:
                passes -= 1
                shift = wrap32(right - text_left)
                text_left, text_right = wrap32(text_left + shift), wrap32(text_right + shift)
        out.append("%d %d %d %d" % (text_left, text_right, passes, 1 if active else 0))
    return ";".join(out)


def answer_credits(line):
    head, steps = line.split("|")
    rows = [tuple(int(v) for v in row.split(",")) for row in head.split()]
    entries = []  # [top, bottom, kind]
    next_row, countdown, finished, after = 0, 0, False, f32(0.0)
    out = []
    for dt in steps.split():
        dt = f32(float(dt))
        step = int(f32(dt * f32(30.0))) + 1
        kept = []
        for entry in entries:
            if entry[1] < 0:
                if entry[2] == 1:
                    finished, after = True, f32(5.0)
            else:
                kept.append(entry)
        entries = kept
        for entry in entries:
            entry[0] -= step
            entry[1] -= step
        countdown -= step
        if countdown < 0 and next_row < len(rows):
            font, number, colour, long_gap, kind = rows[next_row]
            entries.append([610, 625, kind])
            countdown = 30 if long_gap else 15
            next_row += 1
        if finished:
            after = f32(after - dt)
        tops = ",".join("%d/%d" % (e[0], e[2]) for e in entries) or "-"
        out.append("%s %d %d %d %d" % (tops, countdown, next_row, finished, finished and after < 0))
    return ";".join(out)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    mode, cases, answers = sys.argv[1:]
    def text(line):
        if not layouts:
            import gui_pack  # noqa: E402  (slow to import: only the text cases need its fonts)
            layouts.update({font.name: Layout(font) for font in gui_pack.GUI_FONTS})
        return answer_text(layouts, line)

    layouts = {}
    answer = {"text": text, "rects": answer_rect, "slides": answer_slide,
              "input": answer_input, "notice": answer_notice, "credits": answer_credits}[mode]
    with open(cases, encoding="utf-8") as source, open(answers, "w", encoding="utf-8") as out:
        for line in source:
            out.write(answer(line.rstrip("\n")) + "\n")


if __name__ == "__main__":
    main()
