#!/usr/bin/env python3
"""Independent python3 copy of the GUI's variable table, answering the cases
the C++ test writes.

Usage: variable_models.py rows CASES ANSWERS

Each case line is the variable name, a tab, and the environment as
tab-separated "key=value" fields: numbers as C's "%a" hexadecimal floats
or decimal integers, texts as hexadecimal UTF-8 bytes, maps as
"k:v,k:v", lists as "v,v". The answer is "text|colour|indent|blank|unresolved|found"
with the text as hexadecimal UTF-8 bytes.

The formatter follows the program's checked template formatter: the
conversions of a template must match the arguments one for one (kinds d i u
o x X integer, c character, s text, e E f F g G real; flags "-+ #0", width
and precision up to 512); otherwise the template shows unchanged.
"""

import math
import re
import struct
import sys

RED = 0xFF0000
MAX_TEXT = 1025
INT_KINDS = set("diouxX")
REAL_KINDS = set("eEfFgG")
CONVERSION = re.compile(r"%([-+ #0]*)(\d*)(?:\.(\d*))?(hh|h|ll|l)?(.)?", re.S)


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def i32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def trunc(value):
    """Toward zero, 0 without an integer form (NaN, infinite), saturated to 32 bits."""
    if math.isnan(value) or math.isinf(value):
        return 0
    if value >= 2147483647:
        return 2147483647
    if value <= -2147483648:
        return -2147483648
    return int(value)


def fmt(template, args):
    """args: list of (kind, value), kind 'i', 'r' or 's'."""
    out = []
    i = 0
    used = 0
    while i < len(template):
        c = template[i]
        if c != "%":
            out.append(c)
            i += 1
            continue
        m = CONVERSION.match(template, i)
        flags, width, precision, length, conv = m.groups()
        if conv is None:
            return template
        if conv == "%":
            if flags or width or precision is not None or length:
                return template
            out.append("%")
            i = m.end()
            continue
        if (width and int(width) > 512) or (precision and int(precision) > 512):
            return template
        if conv in INT_KINDS:
            kind = "i"
        elif conv in REAL_KINDS:
            kind = "r"
            if length not in (None, "l"):
                return template
        elif conv == "s" and not length:
            kind = "s"
        else:
            return template
        if used >= len(args) or args[used][0] != kind:
            return template
        value = args[used][1]
        used += 1
        spec = "%" + flags + width + ("." + precision if precision is not None else "")
        if kind == "i":
            if length in ("ll",):
                number = value
            elif length == "h":
                number = (value & 0xFFFF) - (0x10000 if value & 0x8000 else 0)
            elif length == "hh":
                number = (value & 0xFF) - (0x100 if value & 0x80 else 0)
            else:
                number = i32(value)
            if conv in "uoxX":
                number &= 0xFFFFFFFF if length != "ll" else 0xFFFFFFFFFFFFFFFF
            out.append((spec + ("d" if conv in "di" else conv)) % number)
        elif kind == "r":
            out.append((spec + conv) % value)
        else:
            out.append((spec + "s") % value)
        i = m.end()
    if used != len(args):
        return template
    return "".join(out)


class Env:
    def __init__(self, fields):
        self.f = fields

    def num(self, key, default=0.0):
        return self.f.get(key, default)

    def text(self, key):
        return self.f["texts"].get(key, "")


def parse(line):
    name, *fields = line.rstrip("\n").split("\t")
    env = {"texts": {}, "object_texts": {}}
    for field in fields:
        key, _, value = field.partition("=")
        if key in ("texts", "object_texts", "building_keys_t", "finished_t"):
            d = {}
            for item in filter(None, value.split(",")):
                k, _, v = item.partition(":")
                d[bytes.fromhex(k).decode()] = bytes.fromhex(v).decode()
            env[key] = d
        elif key in ("class_counts", "flows", "finance", "objective_status", "tallies", "active_staff"):
            d = {}
            for item in filter(None, value.split(",")):
                k, _, v = item.partition(":")
                d[int(k)] = float.fromhex(v) if key == "finance" else int(v)
            env[key] = d
        elif key in ("boats_today",):
            env[key] = [float.fromhex(v) for v in filter(None, value.split(","))]
        elif key in ("intensities",):
            env[key] = [tuple(float.fromhex(x) for x in v.split("/")) for v in filter(None, value.split(","))]
        elif key in ("building_requires", "building_hours", "scenery_key", "heading"):
            env[key] = bytes.fromhex(value).decode() if value != "-" else None
        elif value.startswith(("0x", "-0x", "inf", "-inf", "nan", "-nan")):
            env[key] = float.fromhex(value) if "x" in value else float(value)
        else:
            env[key] = int(value)
    env.setdefault("building_keys_t", {})
    env.setdefault("finished_t", {})
    return bytes.fromhex(name).decode(), env


def hour_of(t):
    if math.isnan(t) or abs(t) >= 2.0 ** 63:
        return 0
    return i32(math.floor(t))


def quarter_of(t):
    if math.isnan(t):
        return 0
    if abs(t) >= 2.0 ** 63:
        hour = 0
    else:
        hour = math.floor(t) & 0xFFFFFFFF
    minutes = (t - hour) * 60.0
    if minutes < 15:
        return 0
    if minutes < 30:
        return 15
    if minutes < 45:
        return 30
    return 45


def lookup(name, e):
    r = {"text": "", "colour": 0x123456, "indent": 0, "blank": False, "unresolved": False}
    T = lambda key: e["texts"].get(key, "")
    f = lambda key, default=0: e.get(key, default)

    def put(text):
        r["text"] = text[:MAX_TEXT]

    def form(template, args):
        put(fmt(template, args)[:MAX_TEXT])

    def ftext(key, args):
        form(T(key), args)

    def red_if(v):
        if v < 0:
            r["colour"] = RED

    def clock(t):
        return fmt("%d:%02d", [("i", hour_of(t)), ("i", quarter_of(t))])

    def finance(k):
        return f32(e.get("finance", {}).get(k, 0.0))

    def flow(kind, g):
        return e.get("flows", {}).get(kind * 2 + g, 0)

    def tally(k):
        return e.get("tallies", {}).get(k, 0)

    def cls(k):
        return e.get("class_counts", {}).get(k, 0)

    keys = e["building_keys_t"]

    def bkey(b):
        return keys.get(str(b), "")

    def bindex(k):
        for index, key in keys.items():
            if key == k:
                return int(index)
        return -1

    def finished(k):
        return int(e["finished_t"].get(k, "0"))

    def money(v, red):
        form("$%.f", [("r", v)])
        if red:
            red_if(v)

    def mean(g):
        ints = e.get("intensities", [])
        if not ints:
            return -1.0
        s = f32(0.0)
        for pair in ints:
            s = f32(s + pair[g])
        return f32(s / len(ints))

    def heading(hkey, key, extra):
        r["indent"] = len(T(hkey)) * 7 + extra
        put(T(key))

    def numbered(scen, sand):
        put(T((sand if f("sandbox") else scen) % (i32(f("scenario") + 1))))

    def cut(key):
        return key[:127]

    def ferry(fkey, bkey_):
        put(T(fkey if finished("WHARF") > 0 else bkey_))

    cash = f32(f("cash", 0.0))
    rows = {}
    rows["PlayerMoney"] = lambda: (form("%.f", [("r", cash)]), red_if(cash))
    rows["PlayerMoney$"] = lambda: money(cash, True)
    rows["PlayerMoneyTitle"] = lambda: ftext("CASH_TITLE", [("r", cash)])
    rows["MaxDistance"] = lambda: form("%.0f", [("r", f32(f("max_distance", 0.0)))])
    rows["MinDistance"] = lambda: form("%.0f", [("r", f32(f("min_distance", 0.0)))])
    rows["NumGuests"] = lambda: put(str(f("guests")))
    rows["NumGuestsTitle"] = lambda: ftext("GUESTS_TITLE", [("i", f("guests"))])
    rows["Time"] = lambda: put(clock(f32(f("day_time", 0.0))))
    rows["GameDay"] = lambda: form("%d", [("i", f("day") + 1)])
    rows["GameDayTitle"] = lambda: ftext("DAY_TITLE", [("i", f("day") + 1)])

    def next_tool():
        t = f32(f("next_boat_today", -1.0))
        put(clock(t) if t > 0 else "-")

    def next_ferry():
        t = f32(f("next_boat_today", -1.0))
        if t > 0:
            put(clock(t))
            return
        later = f32(f("next_boat_any", -1.0))
        if later > 0:
            ftext("FP_ARRIVE_FORMAT", [("i", hour_of(later)), ("i", quarter_of(later)), ("i", f("boat_day") + 1)])
        else:
            put("")

    def schedule():
        joined = ""
        for i, t in enumerate(e.get("boats_today", [])):
            if len(joined) >= MAX_TEXT:
                break
            if not t > -1:
                break
            joined += (", " if i > 0 else "") + clock(f32(t))
        put(joined)

    rows["NextFerryTool"] = next_tool
    rows["NextFerry"] = next_ferry
    rows["FerrySchedule"] = schedule
    rows["FP_TITLE"] = lambda: ferry("FP_SUMMARY_FERRY", "FP_SUMMARY_BUS")
    rows["FP_NEXT"] = lambda: ferry("FP_NEXT_FERRY", "FP_NEXT_BUS")
    rows["FP_SCHEDULE"] = lambda: ferry("FP_SCHEDULE_FERRY", "FP_SCHEDULE_BUS")
    for i, n in enumerate(["ISLAND_TITLE", "ISLAND_AREA", "ISLAND_WEATHER", "ISLAND_TEMP", "ISLAND_HAZARDS"]):
        rows[n] = (lambda i=i: put(T("ISLAND_%d" % i)))
    rows["ScriptText"] = lambda: form("%s", [("s", T("SCRIPT_KEY"))])
    rows["MessageText"] = lambda: form("%s", [("s", T("MESSAGE_KEY"))])
    rows["MAIN_VERSION"] = lambda: ftext("MAINMENU_VERSION", [("r", f32(1.1))])
    rows["OB_FILTER_HEADING"] = lambda: form("%s", [("s", T(e["heading"]))]) if e.get("heading") else put("")
    rows["OB_GUEST_NUM"] = lambda: ftext("OB_NUM_GUESTS", [("i", f("browser_count"))])
    rows["OB_BUILDING_NUM"] = lambda: ftext("OB_NUM_BUILDINGS", [("i", f("browser_count"))])
    rows["WORLD_POWER_OUTPUT"] = lambda: form("%d", [("i", trunc(f32(f("power_output", 0.0))))])
    rows["WORLD_POWER_DEMAND"] = lambda: form("%d", [("i", trunc(f32(f("power_demand", 0.0))))])
    rows["WORLD_POWER_USE"] = lambda: form("%d", [("i", trunc(f32(f("power_use", 0.0))))])
    rows["WEATHER_RED"] = lambda: form("%d", [("i", (f("weather_colour") >> 16) & 255)])
    rows["WEATHER_GREEN"] = lambda: form("%d", [("i", (f("weather_colour") >> 8) & 255)])
    rows["WEATHER_BLUE"] = lambda: form("%d", [("i", f("weather_colour") & 255)])
    rows["LITTER_COUNT"] = lambda: ftext("IS_LITTER_ITEMS", [("i", f("litter"))])
    rows["LITTER_COUNT_NOFORMAT"] = lambda: form("%d", [("i", f("litter"))])
    rows["BUILDING_COUNT"] = lambda: form("%d", [("i", cls(2))])
    rows["STAFF_COUNT"] = lambda: form("%d", [("i", i32(sum(cls(k) for k in range(7, 13))))])
    rows["GUEST_BREAKDOWN"] = lambda: ftext(
        "IS_GUEST_COUNT", [("i", f("guests")), ("i", f("male_guests")), ("i", f("female_guests"))])
    rows["SCENERY_COUNT"] = lambda: ftext("IS_SCENERY_OBJECTS", [("i", f("scenery_count"))])
    for n, kind in (("ARRIVALS_TODAY", 2), ("ARRIVALS_TOTAL", 0), ("DEPART_TODAY", 3), ("DEPART_TOTAL", 1)):
        rows[n] = (lambda kind=kind: ftext("FP_GUEST_FORMAT", [("i", i32(flow(kind, 0) + flow(kind, 1))),
                                                              ("i", flow(kind, 0)), ("i", flow(kind, 1))]))

    def unhappy(uk, dk):
        um, uf = flow(uk, 0), flow(uk, 1)
        u = um + uf
        d = flow(dk, 0) + flow(dk, 1)
        p = trunc(f32(f32(u) / f32(f32(d) * f32(0.01)))) if d != 0 else 0
        ftext("FP_UNHAPPY_FORMAT", [("i", u), ("i", um), ("i", uf), ("i", p)])

    rows["UN_DEPART_TODAY"] = lambda: unhappy(5, 3)
    rows["UN_DEPART_TOTAL"] = lambda: unhappy(4, 1)
    for n, k, red in (("WORLD_INCOME_$", 0, 1), ("WORLD_INCOME_DEMOLISH_$", 1, 0), ("WORLD_INCOME_FINE_$", 2, 0),
                      ("WORLD_INCOME_ACC_$", 3, 1), ("WORLD_INCOME_ATTRACT_$", 4, 1), ("WORLD_INCOME_RETAIL_$", 5, 1),
                      ("WORLD_COST_$", 6, 0), ("WORLD_COST_CON_$", 7, 0), ("WORLD_COST_WAGES_$", 9, 0),
                      ("WORLD_COST_STOCK_$", 10, 0), ("WORLD_COST_SCEN_$", 8, 0), ("WORLD_PROFIT_AVG_$", 11, 1),
                      ("WORLD_COST_AVG_$", 12, 0), ("WORLD_INCOME_AVG_$", 13, 1)):
        rows[n] = (lambda k=k, red=red: money(finance(k), red))
    rows["WORLD_PROFIT_$"] = lambda: money(f32(finance(0) - finance(6)), True)
    b = f("build_panel")

    def tree():
        req = bkey(bindex(e.get("building_requires") or ""))
        form("%s", [("s", T(cut("BUILD_SNAME_" + req)))])
        if not f("building_allowed") or finished(req) <= 0:
            r["colour"] = RED

    def hours():
        table = {"ALLHOURS": "BI_HOURS_ALLDAY", "MORNING": "BI_HOURS_MORNING", "DAY": "BI_HOURS_DAY",
                 "EVENING": "BI_HOURS_EVENING", "NIGHT": "BI_HOURS_NIGHT"}
        key = (e.get("building_hours") or "")
        up = "".join(ch.upper() if "a" <= ch <= "z" else ch for ch in key)
        if up in table:
            put(T(table[up]))
        else:
            r["blank"] = True

    def cost(price):
        form("%d", [("i", price)])
        if f32(cash - f32(price)) < 0:
            r["colour"] = RED

    rows["BUILD_BUILDING_DESC"] = lambda: form("%s", [("s", T(cut("BUILD_DESC_" + bkey(b))))])
    rows["BUILD_BUILDING_TREE"] = tree
    rows["BUILD_BUILDING_HOURS"] = hours
    rows["BUILD_COST_AMOUNT"] = lambda: cost(f("building_price"))
    rows["BUILD_POWER_AMOUNT"] = lambda: form("%d", [("i", abs(f("building_power")))])
    rows["BUILD_NAME_TEXT"] = lambda: put(T(cut("BUILDING_NAME_" + bkey(b))))

    def scenery_desc():
        key = cut("SP_DESC_" + (e.get("scenery_key") or ""))
        key = "".join(ch.upper() if "a" <= ch <= "z" else ch for ch in key)
        form("%s", [("s", T(key))])

    rows["SP_SCENERY_DESC"] = scenery_desc
    rows["SP_SCENERY_COST"] = lambda: cost(f("scenery_price"))
    rows["BUILDMENU_MALE"] = lambda: form("%s", [("s", T("BUILDMENU_APPEAL"))]) if mean(0) > 0 else put("")
    rows["BUILDMENU_FEMALE"] = lambda: form("%s", [("s", T("BUILDMENU_APPEAL"))]) if mean(1) > 0 else put("")
    rows["SCENARIO_DESCRIPTION"] = lambda: heading("OBJ_SCENARIO_DESCRIPTION", "DESC_KEY", 0)
    rows["SCENARIO_OBJECTIVES"] = lambda: heading("OBJ_SCENARIO_OBJECTIVES", "OBJS_KEY", 0)
    rows["SCENARIO_TITLE"] = lambda: numbered("MAINSS_SCENARIO%d_TITLE", "MAINSS_SANDBOX%d_TITLE") \
        if f("sandbox") else put(T("TITLE_KEY"))
    rows["SS_CUR_SCENARIO_DESC"] = lambda: numbered("MAINSS_SCENARIO%d_DESC", "MAINSS_SANDBOX%d_DESC")
    rows["SS_CUR_SCENARIO_TITLE"] = lambda: numbered("MAINSS_SCENARIO%d_TITLE", "MAINSS_SANDBOX%d_TITLE")

    def status():
        if f("sandbox"):
            put("")
        elif f("complete"):
            put(T("MAINSS_SCENARIO_COMPLETE"))
        elif f("always"):
            put(T("MAINSS_SCENARIO_ALWAYS"))
        else:
            put(T("MAINSS_SCENARIO_NOTCOMPLETED"))

    rows["SS_CUR_SCENARIO_STATUS"] = status
    rows["OBJECTIVES_DONE"] = lambda: form("%d", [("i", sum(
        1 for i in range(max(0, f("objective_count"))) if e.get("objective_status", {}).get(i, 0) == 1))])
    rows["BUILDING_CONSTRUCTED"] = lambda: form("%d", [("i", tally(0))])
    rows["BUILDING_DIFF_CONSTRUCTED"] = lambda: form("%d", [("i", tally(1))])
    rows["UNHAPPY_LEAVERS"] = lambda: form("%d", [("i", flow(4, 0) + flow(4, 1))])
    rows["GUEST_PARTYCOUNT"] = lambda: form("%d", [("i", tally(4))])
    rows["BUILDING_TREE_COMPELETED"] = lambda: ftext("PM_BUILD_TREE_FORMAT",
                                                     [("i", tally(9) - tally(3)), ("i", tally(9))])
    rows["GUESTS_DROWNED"] = lambda: form("%d", [("i", tally(7))])
    rows["MECHANIC_COUNT"] = lambda: form("%d", [("i", cls(8))])
    rows["FINE_INCOME_$"] = lambda: form("$%d", [("i", trunc(finance(14)))])
    rows["GUESTS_EATEN"] = lambda: form("%d", [("i", tally(8))])
    rows["PM_5_UNIQUE"] = lambda: ftext("PM_5_UNIQUE_FORMAT", [("i", tally(1))])
    rows["SHAG_COUNT"] = lambda: form("%d", [("i", tally(5))])
    rows["PISSED_COUNT"] = lambda: form("%d", [("i", tally(6))])
    rows["BAR_COUNT"] = lambda: form("%d", [("i", tally(2))])
    staff_rows = [(11, "CLEANERSHACK", "STAFFB_TITLE_CLEANER", "STAFFB_FILTER_CLEANERS"),
                  (10, "BUILDERYARD", "STAFFB_TITLE_BUILDER", "STAFFB_FILTER_BUILDERS"),
                  (8, "HANDYMAN", "STAFFB_TITLE_MECHANIC", "STAFFB_FILTER_MECHANICS"),
                  (9, "REP", "STAFFB_TITLE_REP", "STAFFB_FILTER_REP"),
                  (7, "BAYWATCH", "STAFFB_TITLE_LIFEGUARD", "STAFFB_FILTER_LIFEGUARD"),
                  (12, "SECURITY_POST", "STAFFB_TITLE_SECURITY", "STAFFB_FILTER_SECURITY")]

    def staff():
        k = f("staff_view")
        if k == 6:
            ftext("STAFFB_STAFF_ALL", [("i", f("hired"))])
            return
        if not 0 <= k <= 5:
            r["blank"] = True
            return
        class_id, building, one, many = staff_rows[k]
        c = e.get("active_staff", {}).get(class_id, 0)
        limit = i32(finished(building) * f("staff_limit"))
        ftext("STAFFB_HIRED_MAXIMUM", [("i", c), ("s", T(one if c == 1 else many)), ("i", limit)])

    rows["STAFF_AMOUNTS"] = staff
    rows["NUM_APARTMENTS"] = lambda: form("%d", [("i", f("apartments"))])

    if name in rows:
        rows[name]()
        if r["blank"]:
            r["text"] = ""
        return True, r
    if name.startswith("SCENARIO_OBJ_"):
        m = re.match(r"[ \t\n\v\f\r]*([+-]?)(\d*)", name[len("SCENARIO_OBJ_"):])
        n = int(m.group(2)) if m.group(2) else 0
        n = min(n, 1 << 32)
        n = -n if m.group(1) == "-" else n
        n = max(-2147483648, min(2147483647, n))
        if (n & 0xFFFFFFFF) < (f("objective_count") & 0xFFFFFFFF):
            r["indent"] = len(T("OBJ_SCENARIO_PROGRESS")) * 7 + 35
            put(T("OBJECTIVE_%d" % n) if 0 <= n < 4 else "")
        else:
            r["text"] = ""
        return True, r
    r["unresolved"] = True
    if not f("has_object"):
        return False, r
    if name in e["object_texts"]:
        put(e["object_texts"][name])
    else:
        r["text"] = ""
    return True, r


def main():
    if len(sys.argv) != 4 or sys.argv[1] != "rows":
        sys.exit(__doc__)
    answers = []
    with open(sys.argv[2], encoding="ascii") as cases:
        for line in cases:
            name, env = parse(line)
            found, r = lookup(name, env)
            answers.append("%s|%d|%d|%d|%d|%d" % (r["text"].encode().hex(), r["colour"], r["indent"],
                                                  r["blank"], r["unresolved"], found))
    with open(sys.argv[3], "w", encoding="ascii") as out:
        out.write("\n".join(answers) + "\n")


if __name__ == "__main__":
    main()
