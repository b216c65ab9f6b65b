#!/usr/bin/env python3
"""Independent python3 copy of the GUI's picture painters, answering the
cases the C++ test writes.

Usage: painter_models.py paint CASES ANSWERS

Each case line: "live" or "still", the picture's name in hexadecimal UTF-8,
the rectangle "left,top,right,bottom", then tab-separated "key=value"
fields of the environment (floats as C's "%a" or nan/inf, lists "v,v",
pairs "a/b"). The canvas gives every sprite the metrics: directions
3 + len(name) % 2, width 10 + len(name), height 5 + len(name) % 7.

Answer: the painter's result, then the canvas calls joined by "; " (as the
C++ recording canvas writes them), then the blink record "b n s" with n as
"%.9g" - all three separated by "|".
"""

import math
import struct
import sys


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def trunc(value):
    if math.isnan(value) or math.isinf(value):
        return 0
    if value >= 2147483647:
        return 2147483647
    if value <= -2147483648:
        return -2147483648
    return int(value)


def u32(value):
    return value & 0xFFFFFFFF


SPRITES = ["UI3_mp3_pips", "UI3_pp_warnings", "UI3_bp_preview", "UI3_bp_thumb", "UI3_bp_gender_male",
           "UI3_bp_gender_female", "UI3_bi_sideicon_male", "UI3_bi_sideicon_female", "UI3_obj_checks",
           "ui3_st_ph_cleaner", "ui3_st_ph_builder", "ui3_st_ph_handy", "ui3_st_ph_security", "ui3_st_ph_rep_m",
           "ui3_st_ph_rep_f", "ui3_st_ph_lifeg_m", "ui3_st_ph_lifeg_f"]


def sprite_name(kind):
    return SPRITES[kind] if 0 <= kind < len(SPRITES) else SPRITES[0]


def read_number(text):
    i = 0
    while i < len(text) and text[i] in " \t\n\v\f\r":
        i += 1
    sign = 1
    if i < len(text) and text[i] in "+-":
        sign = -1 if text[i] == "-" else 1
        i += 1
    value = 0
    while i < len(text) and text[i].isdigit():
        value = min(value * 10 + int(text[i]), 1 << 32)
        i += 1
    return max(-2147483648, min(2147483647, sign * value))


class Canvas:
    def __init__(self):
        self.calls = []
        self.selected = ""

    def select(self, sprite, tag, keep):
        self.selected = sprite
        self.calls.append("select %s %d %d" % (sprite, tag, 1 if keep else 0))

    def metrics(self):
        n = len(self.selected)
        return 3 + n % 2, 10 + n, 5 + n % 7

    def do(self, text):
        self.calls.append(text)


def fdiv(a, b):
    """IEEE division as the C++ float division gives it."""
    if b == 0:
        if a == 0 or math.isnan(a):
            return math.nan
        return math.copysign(math.inf, a) * math.copysign(1.0, b)
    return a / b


def parse_float(v):
    return float.fromhex(v) if "x" in v else float(v)


def paint(kind, name, rect, e, c):
    x, y, right, bottom = rect
    f = lambda k: e[k]
    dialog = f("dialog") != 0

    def stars(sprite, value, fine):
        c.select(sprite, 1, False)
        directions, width, _ = c.metrics()
        v = u32(value)
        for k in range(5):
            if fine:
                state = 2 if v > 20 * k + 10 else (1 if v > 20 * k else 0)
            else:
                state = 2 if v >= 20 * k + 20 else (1 if v >= 20 * k + 10 else 0)
            c.do("direction %d" % min(state, directions - 1))
            c.do("at %d %d 0" % (x + k * width, y))
        c.do("release")

    def show_frame(sprite, tag, frame):
        c.select(sprite, tag, True)
        c.do("mode 3")
        c.do("frame %d" % frame)
        c.do("at %d %d 65535" % (x, y))
        c.do("release")

    def show_sprite(sprite, tag):
        c.select(sprite, tag, True)
        c.do("at %d %d 65535" % (x, y))
        c.do("release")

    def bar_sprite():
        c.select("UI2_POWERBAR" if f("screen_width") < 800 else "UI3_POWERBAR", 1, True)
        return c.metrics()

    def intensity(g):
        return f32(f("dialog_intensity")[g])

    def mean_panel(g):
        items = f("commodities")
        if not items:
            return -1.0
        s = f32(0.0)
        for pair in items:
            s = f32(s + f32(pair[g]))
        return f32(s / len(items))

    if kind == "live":
        if name in ("STAR_RATING_UI3", "STAR_RATING_UI2", "STAR_RATING_SMALL"):
            sprite = {"STAR_RATING_UI3": "UI3_BAR_STARS", "STAR_RATING_UI2": "UI2_BAR_STARS"}.get(name, "UI3_STARS")
            stars(sprite, f("rating"), False)
            return 1
        if name in ("TOTTY_STARS", "BEAUTY_STARS", "SAFETY_STARS"):
            key = {"TOTTY_STARS": "attractiveness", "BEAUTY_STARS": "beauty", "SAFETY_STARS": "safety"}[name]
            stars("UI3_STARS", trunc(f32(f32(f(key)) * 100.0)), False)
            return 1
        if name in ("POWERBAR", "POWERBAR3"):
            c.select("UI2_POWERBAR" if name == "POWERBAR" else "UI3_POWERBAR", 1, True)
            directions = c.metrics()[0]
            c.do("direction %d" % (0 if directions > 0 else -1))
            c.do("at %d %d 0" % (x, y))
            c.do("release")
            return 1
        if name == "POWER_OUTPUT":
            mx = f32(f("max_power"))
            if not mx > 0:
                return 1
            directions, width, height = bar_sprite()
            c.do("direction %d" % min(2, directions - 1))
            w = f32(fdiv(f32(f("current_power")), mx) * f32(width))
            c.do("part %d %d 0 0 %d %d 0" % (x, y, trunc(w), height))
            c.do("release")
            return 1
        if name == "POWER_USE":
            mx = f32(f("max_power"))
            if not mx > 0:
                return 1
            directions, width, height = bar_sprite()
            cur = f32(f("current_power"))
            out = f32(fdiv(cur, mx) * f32(width))
            use = f32(fdiv(f32(f("power_use")), cur) * out)
            b, n, s = e["blink"]
            if use > out:
                t = f32(f("game_time"))
                if b == 0:
                    b, s, n = 1, 0, f32(t + f32(0.75))
                elif t > n:
                    s = 0 if s != 0 else 1
                    n = f32(t + f32(0.75))
            else:
                b, s = 0, 1
            e["blink"] = (b, n, s)
            c.do("direction %d" % min(1, directions - 1))
            if s != 0:
                shown = use if use < f32(width) else f32(width)
                c.do("part %d %d 0 0 %d %d 0" % (x, y, trunc(shown), height))
            c.do("release")
            return 1
        if name in ("GUEST_SMILEY", "STAFF_SMILEY", "BROWSER_SMILEY", "STAFF_BROWSER_SMILEY"):
            if not dialog:
                return 2
            h = f32(f("staff_happiness") if "STAFF" in name else f("guest_happiness"))
            c.select("UI3_ob_listsmiles" if "BROWSER" in name else "UI3_gp_smile", 1, True)
            c.do("mode 3")
            n = trunc(f32(h * 5.0))
            c.do("frame %d" % (n - 1 if n >= 5 else n))
            c.do("at %d %d 0" % (x, y))
            c.do("release")
            return 1
        if name == "POWERGEN_STATUS":
            if not dialog:
                return 2
            c.select(sprite_name(1), 0, True)
            c.do("mode 3")
            c.do("frame %d" % (0 if f("output_of") == 0 else (2 if f("needs_repair") else 1)))
            c.do("at %d %d 0" % (x, y))
            c.do("release")
            return 1
        if name == "MP3_VOL_PIPS":
            c.select(sprite_name(0), 0, True)
            c.do("mode 3")
            v = f32(f("volume"))
            lit = 0
            if v != 0 and not math.isnan(v):
                t = trunc(math.ceil(v * 100.0)) if not math.isinf(v) else trunc(v)
                q = abs(t) // 10
                lit = max(0, min(10, q if t >= 0 else -q))
            for i in range(10):
                c.do("frame %d" % (1 if i < lit else 0))
                c.do("at %d %d 0" % (x, bottom - 12 * (i + 1)))
            c.do("release")
            return 1
        if name in ("ISLAND_MALE_INTENSITY", "ISLAND_FEMALE_INTENSITY"):
            g = 1 if "FEMALE" in name else 0
            total = 0.0
            above = 0
            for pair in f("buildings"):
                v = f32(f32(pair[g]) * 100.0)
                if v > 0:
                    total += v
                    above += 1
            stars("UI3_STARS", 0 if above == 0 else trunc(total / above), False)
            return 1
        if name in ("BI_MALE_APPEAL_STARS", "BI_FEMALE_APPEAL_STARS"):
            if not dialog:
                return 2
            v = f32(intensity(1 if "FEMALE" in name else 0) * 100.0)
            if v > 0:
                stars("UI3_bi_stars", trunc(v), True)
            return 1
        if name == "SCENARIO_PIC_LOAD":
            if f("load_slot") != -1:
                show_frame("ui3_fe_is_pics_small", 1, f("load_slot"))
            return 1
        if name == "SCENARIO_PIC_SAVE":
            show_frame("ui3_fe_is_pics_small", 1, f("scenario"))
            return 1
        ticks = {"WATERCLN_BUILT": "WATERCLN", "STORE_BUILT": "GENSTORE", "CLUB2_BUILT": "CLUB2"}
        if name in ticks:
            if ticks[name] in f("finished"):
                show_sprite("ui3_progress_i_tick", 1)
            return 1
        for prefix, female in (("EVENT_MALE_APPEAL_", 0), ("EVENT_FEMALE_APPEAL_", 1)):
            if name.startswith(prefix):
                slot = read_number(name[len(prefix):])
                if not dialog or not f("has_events") or slot < 0 or slot > 2:
                    return 2
                value = f32(f("event_female") if female else f("event_male"))
                stars("UI3_STARS", trunc(f32(value * 100.0)), True)
                return 1
        return 0
    # still
    if name == "UI3_PANEL_REPEAT":
        if right == x:
            return 1
        c.select("UI3_Bar_Filler", 1, True)
        px = x
        while px < right - 32:
            c.do("at %d %d 65535" % (px, y))
            px += 32
        c.do("at %d %d 65535" % (right - 32, y))
        c.do("release")
        return 1
    if name == "BUILD_LARGE_PREVIEW":
        show_frame(sprite_name(2), 0, f("building_icon"))
        return 1
    if name == "BUILD_SCENERY_PREVIEW":
        show_frame(sprite_name(2), 0, f("scenery_icon"))
        return 1
    if name == "BUILD_THUMB":
        if not dialog:
            return 2
        show_frame(sprite_name(3), 0, f("building_icon"))
        return 1
    if name in ("BUILD_ID_MALE_INTENSITY", "BUILD_ID_FEMALE_INTENSITY"):
        v = f32(mean_panel(1 if "FEMALE" in name else 0) * 100.0)
        if v > 0:
            stars("UI3_STARS", trunc(v), True)
        return 1
    if name == "SP_ITEM_RATING":
        v = f32(f32(f("scenery_rating")) * 100.0)
        if v > 0:
            stars("UI3_STARS", trunc(v), False)
        return 1
    if name in ("MALE_APPEAL_ICON", "FEMALE_APPEAL_ICON"):
        g = 1 if name.startswith("FEMALE") else 0
        if mean_panel(g) > 0:
            show_sprite(sprite_name(5 if g else 4), 0)
        return 1
    if name in ("BI_MALE_APPEAL_ICON", "BI_FEMALE_APPEAL_ICON"):
        if not dialog:
            return 2
        g = 1 if "FEMALE" in name else 0
        if intensity(g) > 0:
            show_sprite(sprite_name(7 if g else 6), 0)
        return 1
    if name.startswith("OBJ_ICON_"):
        n = read_number(name[len("OBJ_ICON_"):])
        if u32(n) >= u32(f("objective_count")):
            return 1
        c.select(sprite_name(8), 0, True)
        c.do("mode 3")
        status = f("objective_status")
        if 0 <= status <= 2:
            c.do("frame %d" % status)
        c.do("at %d %d 65535" % (x + f("heading_width") + 10, y))
        c.do("release")
        return 1
    if name == "STAFF_PHOTO":
        if not dialog:
            return 2
        female = f("female_staff") != 0
        kind = {7: 16 if female else 15, 8: 11, 9: 14 if female else 13, 10: 10, 11: 9, 12: 12}.get(f("class_id"), 2)
        show_sprite(sprite_name(kind), 0)
        return 1
    if name == "SCENARIO_PIC_LARGE":
        show_frame("ui3_fe_is_pics_large", 1, f("scenario"))
        return 1
    if name == "GUEST_PHOTO":
        if not dialog:
            return 2
        key = bytes.fromhex(f("guest_type")).decode().lower()
        show_frame("ui3_gp_guests", 1, {"fit_bloke": 1, "gail": 2, "shaz": 3}.get(key, 0))
        return 1
    if name == "SANDBOX_TITLE":
        if f("sandbox"):
            labels = ["ui3_fe_sandboxlabel_f", "ui3_fe_sandboxlabel_i", "ui3_fe_sandboxlabel_g",
                      "ui3_fe_sandboxlabel_s", "ui3_fe_sandboxlabel_p"]
            lang = f("language")
            show_sprite(labels[lang - 1] if 1 <= lang <= 5 else "ui3_fe_sandboxlabel", 1)
        return 1
    return 0


def parse(line):
    kind, name, rect, *fields = line.rstrip("\n").split("\t")
    e = {}
    for field in fields:
        key, _, value = field.partition("=")
        if key in ("buildings", "commodities"):
            e[key] = [tuple(parse_float(v) for v in item.split("/")) for item in filter(None, value.split(","))]
        elif key == "dialog_intensity":
            e[key] = tuple(parse_float(v) for v in value.split("/"))
        elif key == "blink":
            b, n, s = value.split("/")
            e[key] = (int(b), parse_float(n), int(s))
        elif key == "finished":
            e[key] = set(bytes.fromhex(v).decode() for v in filter(None, value.split(",")))
        elif key == "guest_type":
            e[key] = value
        elif any(ch in value for ch in "xn") or "." in value:
            e[key] = parse_float(value)
        else:
            e[key] = int(value)
    return kind, bytes.fromhex(name).decode(), [int(v) for v in rect.split(",")], e


def main():
    if len(sys.argv) != 4 or sys.argv[1] != "paint":
        sys.exit(__doc__)
    answers = []
    with open(sys.argv[2], encoding="ascii") as cases:
        for line in cases:
            kind, name, rect, e = parse(line)
            c = Canvas()
            result = paint(kind, name, rect, e, c)
            b, n, s = e["blink"]
            answers.append("%d|%s|%d %.9g %d" % (result, "; ".join(c.calls), b, n, s))
    with open(sys.argv[3], "w", encoding="ascii") as out:
        out.write("\n".join(answers) + "\n")


if __name__ == "__main__":
    main()
