#!/usr/bin/env python3
"""The world dumps in the real Tidemoor (run under xvfb-run).

Usage: dumps_e2e.py --program EXE --pack DIR --fixtures DIR --scripts DIR --golden DIR --work DIR
       [--update-golden]

Hidden, with SDL's dummy audio driver:
  menu: on a copy of the imported pack, a script in the main menu asks for
  both dumps, once with an argument: each command logs its one FAILED line,
  the run exits 6, and the older dump files stay byte for byte.
  resort: the fixture resort (tests/fixtures/harness_pack.py: its catalogue,
  guest sets, scripts and sandbox island 1) laid over a copy of the imported
  pack, which brings the images, fonts and interface the program needs (its
  own sandbox island 1 replaced; the island "isle" takes the images of the
  pack's first island). SCRIPTS/dumps.txt
  exits 0; its counts equal a reading of the fixture's files; its "autotest: "
  lines equal GOLDEN/dumps.txt (times masked, SCRIPTS written as <scripts>); bytes= are the files' sizes;
  both files equal GOLDEN/worldparams-dump.json and GOLDEN/scripts-dump.json
  and pass dumps_check.py.
  hostile: SCRIPTS/dumps-hostile.txt on the resort, with a folder in place of
  worldparams-dump.json and an older scripts-dump.json: one FAILED line per
  refused dump (GOLDEN/dumps-hostile.txt), exit 6, the older files whole.
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

from harness_e2e import golden, masked as masked_with

FAILURES = []
HERE = os.path.dirname(os.path.abspath(__file__))

MENU_SCRIPT = "scripts-dump\nworldparams-dump\nworldparams-dump now\nscripts-dump again\nquit\n"
MENU_EXPECTED = [
    "autotest: FAILED scripts-dump needs settled gameplay and no arguments",
    "autotest: FAILED worldparams-dump needs a loaded world and no arguments",
    "autotest: FAILED worldparams-dump needs a loaded world and no arguments",
    "autotest: FAILED scripts-dump needs settled gameplay and no arguments",
    "autotest: summary passed=0 failed=4",
]
OLDER = {"worldparams-dump.json": b"{\"older\":1}", "scripts-dump.json": b"{\"older\":2}\n"}
SCENARIO = "sandbox1"
# The success line's names of the world-parameter tables, as the catalogue
# index names them.
TABLE_NAMES = {"buildings": "buildings", "scenery": "scenery", "commodities": "commodities",
               "families": "commodity_families", "hours": "opening_hours", "desires": "desires",
               "staff": "staff", "vehicles": "vehicles", "events": "events", "beers": "beers",
               "fines": "fines", "tables": "tables"}
TIMES = [(re.compile(r"met after [0-9]+ ms, [0-9]+ frames"), "met after <t> ms, <n> frames")]


def masked(lines):
    return masked_with(lines, TIMES)


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def log_lines(game, work, scripts):
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as log:
        messages = [line.rstrip("\n").split("] ", 1)[-1] for line in log]
    return [m.replace(scripts, "<scripts>").replace(work, "<work>") for m in messages if m.startswith("autotest: ")]


def run(args, game, script):
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(args.work, "tmp")})
    result = subprocess.run([args.program, "--game-dir", game, "--hidden", "--script", script],
                            cwd=game, env=env, capture_output=True, text=True, timeout=120)
    return result.returncode, log_lines(game, args.work, args.scripts)


def resort_game(args, fixture, name):
    """A game directory: the imported pack with the fixture resort laid over it."""
    game = os.path.join(args.work, name)
    base = os.path.join(game, "packs", "base")
    shutil.copytree(args.pack, base)
    resort = os.path.join(fixture, "packs", "base")
    shutil.rmtree(os.path.join(base, "catalog"))
    shutil.copytree(os.path.join(resort, "catalog"), os.path.join(base, "catalog"))
    shutil.copytree(os.path.join(resort, "guests"), os.path.join(base, "guests"), dirs_exist_ok=True)
    shutil.copytree(os.path.join(resort, "scripts"), os.path.join(base, "scripts"), dirs_exist_ok=True)
    shutil.rmtree(os.path.join(base, "scenarios", SCENARIO), ignore_errors=True)
    shutil.copytree(os.path.join(resort, "scenarios", SCENARIO), os.path.join(base, "scenarios", SCENARIO))
    maps = sorted(m for m in os.listdir(os.path.join(base, "maps"))
                  if os.path.isfile(os.path.join(base, "maps", m, "map.json")))
    shutil.rmtree(os.path.join(base, "maps", "isle"), ignore_errors=True)
    shutil.copytree(os.path.join(base, "maps", maps[0]), os.path.join(base, "maps", "isle"))
    return game


def fixture_counts(fixture):
    """The counts the dumps of the resort must report, read from its files."""
    resort = os.path.join(fixture, "packs", "base")
    with open(os.path.join(resort, "catalog", "index.json"), encoding="utf-8") as f:
        index = json.load(f)
    with open(os.path.join(resort, "scenarios", SCENARIO, "scenario.json"), encoding="utf-8") as f:
        scenario = json.load(f)
    with open(os.path.join(resort, "guests", scenario["guests"] + ".json"), encoding="utf-8") as f:
        guest_set = json.load(f)
    counts = {name: len(index[table]) for name, table in TABLE_NAMES.items()}
    counts["guests"] = len(guest_set["types"])
    with open(os.path.join(resort, "scenarios", SCENARIO, scenario["script"]), encoding="latin-1") as f:
        loaded = {line.split()[1].lower() for line in f if line.split()[:1] == ["LoadScript"]}
    check(all(os.path.exists(os.path.join(resort, "scripts", "object", n + ".obs")) for n in loaded),
          "every loaded object script is in the fixture: %r" % loaded)
    return {"worldparams-dump": counts, "scripts-dump": {"objects": len(loaded)}}


def script_expectations(path):
    """The exact expect-last values of the script, by the dump they follow."""
    out = {}
    command = None
    with open(path) as f:
        for line in f:
            words = line.split()
            if words[:1] in (["worldparams-dump"], ["scripts-dump"]):
                command = words[0]
            elif words[:1] == ["expect-last"] and command is not None:
                out.setdefault(command, {})[words[1]] = int(words[2])
    return out


def success_values(lines, command):
    found = [l for l in lines if l.startswith("autotest: %s " % command)]
    check(len(found) == 1, "one %s success line: %r" % (command, found))
    return dict(word.split("=", 1) for word in found[0].split()[2:] if "=" in word) if found else {}


def menu(args):
    game = os.path.join(args.work, "menu")
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    for name, data in OLDER.items():
        with open(os.path.join(game, name), "wb") as f:
            f.write(data)
    script = os.path.join(args.work, "menu-dumps.txt")
    with open(script, "w") as f:
        f.write(MENU_SCRIPT)
    code, lines = run(args, game, script)
    lines = [l for l in lines if l.startswith("autotest: FAILED") or l.startswith("autotest: summary")]
    check(code == 6, "menu: exit code %d, not 6" % code)
    check(lines == MENU_EXPECTED, "menu: lines %r" % lines)
    for name, data in OLDER.items():
        check(read_bytes(os.path.join(game, name)) == data, "menu: " + name + " changed")


def resort(args, fixture):
    game = resort_game(args, fixture, "resort")
    script = os.path.join(args.scripts, "dumps.txt")
    expected = fixture_counts(fixture)
    check(script_expectations(script) == expected,
          "dumps.txt expects %r, the fixture holds %r" % (script_expectations(script), expected))
    code, lines = run(args, game, script)
    check(code == 0, "resort: dumps.txt exits 0, not %d: %r" % (code, lines[-6:]))
    lines = masked(lines)
    check(lines == golden(args, "dumps.txt", lines), "resort: the lines of dumps.txt: %r" % lines)
    files = {"worldparams-dump": "worldparams-dump.json", "scripts-dump": "scripts-dump.json"}
    for command, name in files.items():
        path = os.path.join(game, name)
        if not os.path.exists(path):
            check(False, "resort: %s was not written" % name)
            continue
        values = success_values(lines, command)
        for key, count in expected[command].items():
            check(values.get(key) == str(count), "resort: %s %s=%r, the fixture %d" % (command, key,
                                                                                      values.get(key), count))
        check(values.get("bytes") == str(os.path.getsize(path)), "resort: %s bytes= is the file's size" % name)
        check(read_bytes(path) == read_bytes(os.path.join(args.golden, name)), "resort: %s equals its golden" % name)
    base = os.path.join(game, "packs", "base")
    for mode, path, extra in [("worldparams", files["worldparams-dump"], "sandbox_easy"),
                              ("scripts", files["scripts-dump"], SCENARIO)]:
        result = subprocess.run([sys.executable, os.path.join(HERE, "dumps_check.py"), mode,
                                 os.path.join(game, path), base, extra], capture_output=True, text=True)
        check(result.returncode == 0, "resort: dumps_check.py %s: %s" % (mode, result.stdout + result.stderr))


def hostile(args, fixture):
    game = resort_game(args, fixture, "hostile")
    folder = os.path.join(game, "worldparams-dump.json")
    os.makedirs(folder)
    with open(os.path.join(folder, "inside"), "wb") as f:
        f.write(b"kept")
    with open(os.path.join(game, "scripts-dump.json"), "wb") as f:
        f.write(OLDER["scripts-dump.json"])
    code, lines = run(args, game, os.path.join(args.scripts, "dumps-hostile.txt"))
    check(code == 6, "hostile: exit code %d, not 6" % code)
    lines = masked(lines)
    check(lines == golden(args, "dumps-hostile.txt", lines), "hostile: the lines: %r" % lines)
    failed = [l for l in lines if l.startswith("autotest: FAILED")]
    check(len(failed) == 4 and "autotest: summary passed=0 failed=4" in lines, "hostile: four FAILED lines: %r" % failed)
    check(os.path.isdir(folder) and os.listdir(folder) == ["inside"] and
          read_bytes(os.path.join(folder, "inside")) == b"kept", "hostile: the folder in the dump's place is whole")
    check(read_bytes(os.path.join(game, "scripts-dump.json")) == OLDER["scripts-dump.json"],
          "hostile: the older scripts-dump.json is whole")
    check(not [n for n in os.listdir(game) if n.endswith(".tmp")], "hostile: no temporary file is left")


def resort_run():
    """The options of a run on the fixture resort, WORK emptied and the
    fixture written into WORK/fixture: (options, fixture directory)."""
    parser = argparse.ArgumentParser()
    for option in ("--program", "--pack", "--fixtures", "--scripts", "--golden", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--update-golden", action="store_true")
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    for option in ("program", "pack", "fixtures", "scripts", "golden"):
        setattr(args, option, os.path.abspath(getattr(args, option)))
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    fixture = os.path.join(args.work, "fixture")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "harness_pack.py"), fixture], check=True,
                   stdout=subprocess.DEVNULL)
    return args, fixture


def main():
    args, fixture = resort_run()
    menu(args)
    resort(args, fixture)
    hostile(args, fixture)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
