#!/usr/bin/env python3
"""What a player reads in the imported fixture installation: its texts and the
letters of its fonts, after the real tdm-convert.

Usage: installation_content_e2e.py GROUP --importer EXE --fixtures DIR --work DIR

GROUP is one of:
  texts   every text key the imported layouts (gui/*.gui) name - the Text
          widgets' keys, the buttons' and radio buttons' labels, every
          tooltip, and the tooltips of the buildings and scenery their image
          lists show - and every text key of the imported scenarios (titles,
          descriptions, objectives, status and menu texts, messages, and the
          sandbox title a save names), of the feedback vocabulary the
          importer reads from the executable (what the guests want, the
          missing staff) and the few the game itself names (ENGINE_KEYS)
          has a non-blank text in text/en.json,
          text/fr.json and text/pl.json; a failure lists every key that lacks
          one, with the languages and where the key is used
  glyphs  in every imported font (fonts/<name>.json and .png) each letter,
          digit and, in a Polish font, each Polish letter is found under its
          code point, has ink, and of all those characters looks most like
          the one PIL draws for it with the font's DejaVu face: blank, noise
          or shifted glyphs (a code page mixed up) fail. Needs python3-pil:
          run it with the Debian interpreter.

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images_e2e  # noqa: E402  (check, run and prepare)
from images_e2e import check, run  # noqa: E402

LANGUAGES = ("en", "fr", "pl")

# Where a statement of a layout names text keys: its name, then the argument
# positions (counted from 0, a rectangle is four) of its label and tooltip.
TEXT_ARGUMENTS = {
    "Text": ("label", 4), "Variable": ("tooltip", 8), "VariableImage": ("tooltip", 5), "Image": ("tooltip", 5),
    "Button": ("label", 5, "tooltip", 8), "CheckBox": ("tooltip", 6), "RadioButton": ("label", 7, "tooltip", 8),
    "NumberAdjust": ("tooltip", 9), "Slider": ("tooltip", 9), "ComboBox": ("tooltip", 11), "TAB": ("tooltip", 5),
    "COL": ("tooltip", 7),
}
# A button's label that is no text key: none, or a game variable.
NO_KEY = ("NONE", "")
BUTTON_VARIABLES = ("BUTVAR_", "BUTSTATENTVAR_")
BUTTON_STATE_LABEL = "BUTSTATEVAR_"
# The image lists' categories in the game's order: three of buildings, then
# the scenery's.
BUILDING_LISTS = {"BUILD_HOTEL_SMALL": "hotel", "BUILD_FOOD_SMALL": "food", "BUILD_LEISURE_SMALL": "leisure"}
SCENERY_LISTS = {"BUILD_FURN_SMALL": "furniture", "BUILD_PATHS_SMALL": "paths", "BUILD_PLANTS_SMALL": "plants",
                 "BUILD_ORNAMENTS_SMALL": "ornaments", "BUILD_TREES_SMALL": "trees",
                 "BUILD_SHRUBS_SMALL": "shrubs", "BUILD_BILLBOARD_SMALL": "billboard"}
# Keys the game's code names: the arrivals, the save lists, the ticker, a
# repaired building and the guests lost at sea.
ENGINE_KEYS = ("FEEDBACK_BUS_ARRIVAL", "FEEDBACK_FERRY_ARRIVAL", "LOADSAVE_SAVESLOT_EMPTY", "LOADSAVE_SAVE_FAILED",
               "LOADSAVE_INFO_CONTENTS", "LOADSAVE_TIME_CONTENTS", "LOADSAVE_DAYTIME_CONTENTS",
               "LOADSAVE_CASH_CONTENTS", "LOADSAVE_INFO_TIME_CONTENTS", "LOADSAVE_GUESTS_CONTENTS", "TICKER_DAY",
               "FEEDBACK_BUILDING_REPAIRED", "GUEST_DROWNED", "GUEST_EATEN")
STATEMENT = re.compile(r"\b(%s|ImageList)\s*\(([^)]*)\)" % "|".join(TEXT_ARGUMENTS))


def read_json(path):
    with open(path, encoding="utf-8") as handle:
        return json.load(handle)


def layout_keys(name, text):
    """[(key, where)] of one layout script."""
    text = re.sub(r"//[^\n]*", "", text)
    found = []
    for match in STATEMENT.finditer(text):
        word, args = match.group(1), [arg.strip() for arg in match.group(2).split(",")]
        if word == "ImageList":
            found.append((None, ("list", args[6] if len(args) > 6 else "")))
            continue
        places = TEXT_ARGUMENTS[word]
        for role, position in zip(places[::2], places[1::2]):
            if position >= len(args) or args[position].upper() in NO_KEY:
                continue
            key = args[position]
            if word == "Button" and role == "label":
                if key.startswith(BUTTON_VARIABLES):
                    continue
                if key.startswith(BUTTON_STATE_LABEL):
                    key = key[len(BUTTON_STATE_LABEL):]
            found.append((key, "%s %s %s" % (name, word, role)))
    return found


def catalog(pack, kind):
    folder = os.path.join(pack, "catalog", kind)
    return [read_json(os.path.join(folder, name)) for name in sorted(os.listdir(folder)) if name.endswith(".json")]


def used_keys(pack):
    """{key: [where it is used]} of the imported layouts and scenarios."""
    used = {}

    def use(key, where):
        used.setdefault(key, [])
        if where not in used[key]:
            used[key].append(where)

    gui = os.path.join(pack, "gui")
    for name in sorted(os.listdir(gui)):
        if not name.endswith(".gui"):
            continue
        with open(os.path.join(gui, name), encoding="utf-8") as handle:
            text = handle.read()
        for key, where in layout_keys(name, text):
            if key is not None:
                use(key, where)
                continue
            category = where[1]
            if category in BUILDING_LISTS:
                for building in catalog(pack, "buildings"):
                    if building["category"] == BUILDING_LISTS[category]:
                        use("BUILD_TIPTEXT_" + building["key"].upper(), "%s %s tooltip" % (name, category))
            elif category in SCENERY_LISTS:
                for scenery in catalog(pack, "scenery"):
                    if scenery["category"] == SCENERY_LISTS[category]:
                        use("SP_DESC_" + scenery["name"].upper(), "%s %s tooltip" % (name, category))

    scenarios = os.path.join(pack, "scenarios")
    for sid in sorted(os.listdir(scenarios)):
        path = os.path.join(scenarios, sid, "scenario.json")
        if not os.path.isfile(path):
            continue
        scenario = read_json(path)
        where = "scenario " + sid
        for member in ("title", "description", "objectives_title"):
            if scenario.get(member):
                use(scenario[member], where)
        for group in ("status_texts", "menu_texts"):
            for value in scenario.get(group, {}).values():
                use(value, where)
        for objective in scenario.get("objectives", []):
            use(objective["text"], where)
        for message in scenario.get("messages", []):
            use(message, where)
        if scenario.get("kind") == "sandbox":
            use("MAINSS_SANDBOX%s_TITLE" % sid[len("sandbox"):], where + " save header")

    vocabulary = read_json(os.path.join(pack, "scripts", "feedback_vocabulary.json"))
    for key in vocabulary["commodity_keys"]:
        use(key, "feedback vocabulary")
    for staff in vocabulary["missing_staff"]:
        use(staff["key"], "feedback vocabulary")
    for key in ENGINE_KEYS:
        use(key, "the game")
    return used


def group_texts(args, installation, root):
    pack = os.path.join(args.work, "pack")
    for step in ("texts", "gui-layouts", "scenarios", "catalog", "scripts"):
        code, out, err = run(args, [step, root, pack])
        check(code == 0, "%s: %d %r %r" % (step, code, out, err))
    tables = {}
    for language in LANGUAGES:
        path = os.path.join(pack, "text", language + ".json")
        entries = read_json(path)["entries"] if os.path.isfile(path) else []
        table = {}
        for key, value in entries:
            table.setdefault(key.lower(), value)  # the first of equal keys, in any letter case
        tables[language] = table
    used = used_keys(pack)
    check(len(used) > 50, "the layouts and scenarios name only %d text keys" % len(used))
    lacking = []
    for key in sorted(used):
        languages = [language for language in LANGUAGES if not tables[language].get(key.lower(), "").strip()]
        if languages:
            lacking.append("  %s (no text in %s; used by %s)" % (key, ", ".join(languages), "; ".join(used[key])))
    check(not lacking, "%d text keys have an empty or missing text (add them to tests/fixtures/text_tables.py):\n%s"
          % (len(lacking), "\n".join(lacking)))
    # The Polish table keeps its letters: the converted texts hold them as
    # Unicode, which the text tables' code page carried.
    polish = "".join(tables["pl"].values())
    check(all(letter in polish for letter in "ąęłńóśźżŚŻ"),
          "the Polish texts lack Polish letters: %r" % polish[:200])


def glyph_mask(pixels, width, rect, ink):
    left, top, right, bottom = rect
    return [[pixels[(top + y) * width + left + x] in ink for x in range(right - left)] for y in range(bottom - top)]


def difference(a, b):
    """Pixels set in one mask and not the other, the masks put top left."""
    rows = max(len(a), len(b))
    columns = max([len(row) for row in a + b] or [0])
    at = lambda mask, x, y: y < len(mask) and x < len(mask[y]) and mask[y][x]  # noqa: E731
    return sum(at(a, x, y) != at(b, x, y) for y in range(rows) for x in range(columns))


def reference_mask(font, char, size):
    """PIL's letter in a box of the glyph's size, on the face's baseline."""
    from PIL import Image, ImageDraw
    ascent, _ = font.getmetrics()
    image = Image.new("L", size, 0)
    ImageDraw.Draw(image).text((0, ascent), char, font=font, fill=255, anchor="ls")
    data = image.tobytes()
    return [[data[y * size[0] + x] >= 64 for x in range(size[0])] for y in range(size[1])]


def group_glyphs(args, installation, root):
    from PIL import Image, ImageFont
    fonts = installation.fonts
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["fonts", root, pack])
    check(code == 0, "fonts: %d %r %r" % (code, out, err))
    latin = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    for font in fonts.FONTS:
        document = read_json(os.path.join(pack, "fonts", font.name + ".json"))
        atlas = Image.open(os.path.join(pack, "fonts", font.name + ".png"))
        check(atlas.mode == "LA", "%s: atlas mode %s" % (font.name, atlas.mode))
        gray = atlas.getchannel("L")
        pixels, width = gray.tobytes(), gray.size[0]
        if not hasattr(font, "face"):
            check(False, "%s: the font is drawn from no face" % font.name)
            continue
        face = ImageFont.truetype(os.path.join(fonts.FONT_DIR, font.face), font.pixels,
                                  layout_engine=ImageFont.Layout.BASIC)
        chars = latin + ("ĄĆĘŁŃÓŚŹŻąćęłńóśźż" if "pol" in font.name else "ÀÉÎÖÜàéîöüç")
        glyphs, references = {}, {}
        for char in chars:
            rect = document["glyphs"].get("%04x" % ord(char))
            check(rect is not None, "%s: no glyph for %r" % (font.name, char))
            if rect is None:
                continue
            glyphs[char] = glyph_mask(pixels, width, rect, (1, 3))
            references[char] = reference_mask(face, char, (rect[2] - rect[0], rect[3] - rect[1]))
        space = document["glyphs"]["0020"]
        check(space[2] > space[0] and not any(any(row) for row in glyph_mask(pixels, width, space, (1, 2, 3))),
              "%s: the space is %r wide or holds ink" % (font.name, space))
        wrong = []
        for char, mask in glyphs.items():
            ink = sum(map(sum, mask))
            if ink == 0:
                wrong.append("%r is blank" % char)
                continue
            distances = {other: difference(mask, reference) for other, reference in references.items()}
            best = min(distances, key=lambda other: (distances[other], other != char))
            if best != char or distances[char] * 10 > ink:
                wrong.append("%r looks like %r (%d pixels off its own letter, %d ink)"
                             % (char, best, distances[char], ink))
        check(not wrong, "%s: glyphs that are not their letters: %s" % (font.name, "; ".join(wrong)))


GROUPS = {"texts": group_texts, "glyphs": group_glyphs}


def main(argv):
    return images_e2e.run_groups(argv, GROUPS, ("--importer", "--fixtures", "--work"))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
