#!/usr/bin/env python3
"""The GUI checks in the real Tidemoor (run under xvfb-run).

Usage: gui_e2e.py --program EXE --pack DIR --resort DIR --scripts DIR --golden DIR --work DIR [--update-golden]

Hidden, with SDL's dummy audio driver, on copies of the imported pack whose
in-game layout ends with the dialog GuiChecks of the fixture resort
(RESORT/packs/base/gui/gui_checks.part, tests/fixtures/harness_pack.py):
  checks: SCRIPTS/gui-checks.txt exits 0 with no FAILED line; its
  "autotest: " lines equal GOLDEN/gui-checks.txt (times masked); both canvas
  checks give calls=13 sprites=6 text=3 wrapped=2 lines=1 mismatch=0
  leaked=0 restored=1 live=0 fills=4; gui-dump.json is one line of JSON
  whose widgets come each once, in pre-order from the roots (the widget
  list, the dialog list, the main container), with widgets= and bytes= of
  its success line, and renumbered (tests/support/gui_dump_normalise.py) it
  equals GOLDEN/gui-dump.json; both frame checks give guard=1 changed=1
  written=1 leaked=0 sprite=1, captures/gui_image_bar_frame.png passes
  pngcheck and `compare -metric AE` finds 0 pixels that differ from
  GOLDEN/gui_image_bar_frame.png.
  hostile: SCRIPTS/gui-hostile.txt: its lines equal GOLDEN/gui-hostile.txt,
  the run exits 6 and leaves no gui-dump.json; headless it is refused (exit 5).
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

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import gui_dump_normalise  # noqa: E402

FAILURES = []
# Wall-clock times: the awaits' and the steps' (their breakdowns too).
TIMES = [(re.compile(r"met after [0-9]+ ms, [0-9]+ frames"), "met after <t> ms, <n> frames"),
         (re.compile(r"\b(ms|steps-per-s|on-frame|update|render|world-hash)=[0-9.]+"), r"\1=<t>")]
CANVAS = "calls=13 sprites=6 text=3 wrapped=2 lines=1 mismatch=0 leaked=0 restored=1 live=0 fills=4"
FRAME = ("mismatch=0 guard=1 changed=1 written=1 restored=1 leaked=0 sprite=1")
FRAME_PNG = "gui_image_bar_frame.png"


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def run(args, name, script, headless=False):
    game = os.path.join(args.work, name)
    base = os.path.join(game, "packs", "base")
    shutil.copytree(args.pack, base)
    with open(os.path.join(args.resort, "packs", "base", "gui", "gui_checks.part"), "rb") as part:
        dialog = part.read()
    with open(os.path.join(base, "gui", "in_game.gui"), "ab") as layout:
        layout.write(b"\r\n" + dialog)
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_") and not k.startswith("SDL_AUDIO")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(args.work, "tmp")})
    mode = ["--headless", script] if headless else ["--hidden", "--script", script]
    result = subprocess.run([args.program, "--game-dir", game] + mode, cwd=game, env=env, capture_output=True,
                            text=True, timeout=180)
    lines = []
    path = os.path.join(game, "tidemoor.log")
    if os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as log:
            messages = [line.rstrip("\n").split("] ", 1)[-1] for line in log]
        lines = [m.replace(args.scripts, "<scripts>").replace(args.work, "<work>") for m in messages
                 if m.startswith("autotest: ")]
    return game, result.returncode, masked_with(lines, TIMES)


def pre_order(document):
    """The widget addresses in pre-order from the dump's roots, each once."""
    widgets = {w["addr"]: w for w in document["widgets"]}
    order = []
    seen = set()

    def visit(address):
        if address in seen or address not in widgets:
            return
        seen.add(address)
        order.append(address)
        w = widgets[address]
        for child in w["children"]:
            visit(child)
        if "header" in w:
            visit(w["header"])

    roots = document["flat"] + document["dialogs"] + ([document["manager"]["main"]]
                                                      if document["manager"]["main"] else [])
    for root in roots:
        visit(root)
    return order


def check_dump(args, game, lines):
    path = os.path.join(game, "gui-dump.json")
    if not os.path.exists(path):
        check(False, "checks: gui-dump.json was not written")
        return
    with open(path, "rb") as f:
        data = f.read()
    check(data.endswith(b"\n") and data.count(b"\n") == 1 and b" " not in data.replace(b"\\", b""),
          "checks: gui-dump.json is one line without blanks")
    document = json.loads(data.decode("utf-8"))
    addresses = [w["addr"] for w in document["widgets"]]
    check(len(addresses) == len(set(addresses)), "checks: every widget once in the dump")
    check(addresses == pre_order(document), "checks: the widgets in pre-order from the roots")
    found = [l for l in lines if l.startswith("autotest: gui-dump ")]
    check(found == ["autotest: gui-dump widgets=%d flat=%d bytes=%d" % (len(addresses), len(document["flat"]),
                                                                         len(data))],
          "checks: the gui-dump line tells the file: %r" % found)
    normal = json.dumps(gui_dump_normalise.normalise(document), separators=(",", ":")) + "\n"
    golden_path = os.path.join(args.golden, "gui-dump.json")
    if args.update_golden:
        with open(golden_path, "w", newline="\n") as out:
            out.write(normal)
    with open(golden_path) as f:
        check(f.read() == normal, "checks: the renumbered dump equals its golden")


def check_frame(args, game):
    png = os.path.join(game, "captures", FRAME_PNG)
    if not os.path.exists(png):
        check(False, "checks: %s was not written" % FRAME_PNG)
        return
    result = subprocess.run(["pngcheck", png], capture_output=True, text=True)
    check(result.returncode == 0, "checks: pngcheck: " + result.stdout + result.stderr)
    golden_png = os.path.join(args.golden, FRAME_PNG)
    if args.update_golden:
        shutil.copyfile(png, golden_png)
    result = subprocess.run(["compare", "-metric", "AE", golden_png, png, "null:"], capture_output=True, text=True)
    check(result.stderr.strip() == "0", "checks: compare -metric AE of the frame says %r" % result.stderr.strip())


def checks(args):
    game, code, lines = run(args, "checks", os.path.join(args.scripts, "gui-checks.txt"))
    check(code == 0, "checks: gui-checks.txt exits 0, not %d: %r" % (code, lines[-6:]))
    check(not any(l.startswith("autotest: FAILED") for l in lines),
          "checks: FAILED lines %r" % [l for l in lines if l.startswith("autotest: FAILED")])
    canvas = [l for l in lines if l.startswith("autotest: gui-canvas-check ")]
    check(canvas == ["autotest: gui-canvas-check " + CANVAS] * 2, "checks: the canvas lines %r" % canvas)
    frames = [l for l in lines if l.startswith("autotest: gui-image-bar-frame ")]
    check(frames == ["autotest: gui-image-bar-frame " + FRAME] * 2, "checks: the frame lines %r" % frames)
    check(lines == golden(args, "gui-checks.txt", lines), "checks: the lines of gui-checks.txt: %r" % lines)
    check_dump(args, game, lines)
    check_frame(args, game)


def hostile(args):
    script = os.path.join(args.scripts, "gui-hostile.txt")
    game, code, lines = run(args, "hostile", script)
    check(code == 6, "hostile: exit code %d, not 6" % code)
    check(lines == golden(args, "gui-hostile.txt", lines), "hostile: the lines of gui-hostile.txt: %r" % lines)
    check(not os.path.exists(os.path.join(game, "gui-dump.json")), "hostile: no gui-dump.json")
    _, code, _ = run(args, "hostile-headless", script, headless=True)
    check(code == 5, "hostile headless: exit code %d, not 5" % code)


def main():
    parser = argparse.ArgumentParser()
    for name in ("program", "pack", "resort", "scripts", "golden", "work"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--update-golden", action="store_true")
    args = parser.parse_args()
    for name in ("program", "pack", "resort", "scripts", "golden", "work"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    checks(args)
    hostile(args)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all GUI checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
