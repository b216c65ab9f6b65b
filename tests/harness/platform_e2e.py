#!/usr/bin/env python3
"""The real Tidemoor running the platform contracts (run under xvfb-run with
a 1280 x 1024 screen).

Usage: platform_e2e.py --program EXE --fixtures DIR --cursors SCRIPT --pack DIR --work DIR

On a copy of the imported pack, the game directory's cursor files written by
SCRIPT (tests/ui/sdl/window_cursors.py), with SDL's x11 video and dummy audio drivers,
once with --hidden and once without: every contract passes with each of its
fields 1 (the call counts 0), the window probes after "window-size 1024 768"
equal SDL's sizes, "posted-key 0x25 1" gives key 203 state 1, a burst raises
the motion count by 1024 and the button count by 1, the JPEG files have their
sizes (ImageMagick's identify), the surface JPEG is above 30 dB against a PNG
shot of its frame (compare -metric PSNR) and the renderer's destruction is
reported.
The refusals script logs its FAILED lines, makes no file and exits 6.
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

FAILURES = []
FIELD = re.compile(r"([a-z-]+)=(\d+)")
CONTRACTS = ("input-object-contract", "keyboard-contract", "sdl-mouse-contract", "cursor-contract",
             "sdl-relative-drag-contract", "display-contract")
COUNTS = ("show-calls", "system-calls", "clip-calls", "warp-calls")


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def autotest_lines(game):
    path = os.path.join(game, "tidemoor.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as log:
        messages = [line.rstrip("\n").split("] ", 1)[-1] for line in log]
    return [m for m in messages if m.startswith("autotest: ")]


def run(args, name, script, hidden):
    game = os.path.join(args.work, name)
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    subprocess.run([sys.executable, args.cursors, game], check=True)
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "SDL_VIDEO_DRIVER": "x11", "TMPDIR": os.path.join(args.work, "tmp")})
    mode = (["--hidden"] if hidden else []) + ["--script", script]
    result = subprocess.run([args.program, "--game-dir", game] + mode, cwd=game, env=env,
                            capture_output=True, text=True, timeout=120)
    return game, result.returncode, autotest_lines(game)


def values(lines, prefix):
    """The key=number words of the first line that starts with `prefix`."""
    for line in lines:
        if line.startswith(prefix):
            return {k: int(v) for k, v in FIELD.findall(line)}
    return None


def image_size(path):
    result = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else None


def image_psnr(a, b):
    result = subprocess.run(["compare", "-metric", "PSNR", a, b, "null:"], capture_output=True, text=True)
    words = result.stderr.split()
    if result.returncode > 1 or not words:
        return None
    return float("inf") if words[0] == "inf" else float(words[0])


def contracts(args, scripts, hidden):
    name = "hidden" if hidden else "shown"
    game, code, lines = run(args, name, os.path.join(scripts, "contracts.txt"), hidden)
    check(code == 0, "%s: the contracts script exits 0, not %d: %r" % (name, code, lines[-6:]))
    for contract in CONTRACTS:
        line = next((l for l in lines if (" %s " % contract) in l + " "), None)
        check(line is not None and line.startswith("autotest: PASS "), "%s: %s passes: %r" % (name, contract, line))
        if line is not None:
            for key, value in FIELD.findall(line):
                wanted = "0" if key in COUNTS else "1"
                check(value == wanted, "%s: %s %s=%s" % (name, contract, key, value))
    jpeg = next((l for l in lines if "display-jpeg" in l), "")
    check(jpeg == "autotest: PASS display-jpeg captures/t1_rect.jpg captures/t1_surface.jpg decoded "
                  "crop/surface/bands/photo/BGR", "%s: display-jpeg: %r" % (name, jpeg))
    for file, size in (("t1_rect.jpg", "320 240"), ("t1_surface.jpg", "800 600"), ("t1_bands.jpg", "35 49"),
                       ("t1_bgr.jpg", "35 49")):
        got = image_size(os.path.join(game, "captures", file))
        check(got == size, "%s: %s is %s, not %r" % (name, file, size, got))
    # The surface JPEG against a PNG shot of the same frame: above 30 dB.
    psnr = image_psnr(os.path.join(game, "captures", "t1_surface.jpg"), os.path.join(game, "captures", "t1_frame.png"))
    check(psnr is not None and psnr > 30.0, "%s: the surface JPEG against the frame's shot: %r dB" % (name, psnr))
    check("autotest: graphics-modules loaded=0 game-dir=0" in lines, "%s: the graphics modules" % name)
    window = values(lines, "autotest: window ") or {}
    check(window.get("w") == 1024 and window.get("h") == 768, "%s: window-size 1024 768 gives %r" % (name, window))
    check(window.get("w") == window.get("sw") and window.get("h") == window.get("sh"),
          "%s: the window probes equal SDL's: %r" % (name, window))
    key = values(lines, "autotest: key ") or {}
    check(key.get("left") == 1 and key.get("a") == 0, "%s: the posted key: %r" % (name, key))
    before = values(lines, "autotest: before ") or {}
    after = values(lines, "autotest: after ") or {}
    check(after.get("motion", 0) - before.get("motion", 0) == 1024 and
          after.get("button", 0) - before.get("button", 0) == 1, "%s: the burst: %r %r" % (name, before, after))
    check("autotest: PASS display-destroyed" in lines, "%s: the renderer's destruction: %r" % (name, lines[-4:]))


def refusals(args, scripts):
    game, code, lines = run(args, "refusals", os.path.join(scripts, "refusals.txt"), True)
    check(code == 6, "the refusals exit 6, not %d" % code)
    refused = [l for l in lines if l == "autotest: FAILED display-jpeg needs renderer and a simple output name"]
    check(len(refused) == 3, "three display-jpeg refusals: %r" % lines)
    for probe in ("key-256", "key-30x"):
        check(any(("no value for $" + probe) in l for l in lines), "%s is not answered: %r" % (probe, lines))
    check("autotest: FAILED posted-key needs a virtual-key code, down=0|1 and a window" in lines,
          "the unmapped virtual key: %r" % lines)
    check("autotest: FAILED sdl-key needs an SDL scancode, down=0|1 and optionally a modifier" in lines,
          "scancode 512: %r" % lines)
    captures = os.path.join(game, "captures")
    made = [f for f in os.listdir(captures) if f.lower().startswith(("a_", "a.", "a"))] \
        if os.path.isdir(captures) else []
    check(made == [] and not os.path.exists(os.path.join(game, "a")), "no file for a refused name: %r" % made)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--fixtures", "--cursors", "--pack", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    args.program = os.path.abspath(args.program)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    scripts = os.path.join(args.work, "scripts")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "harness_scripts.py"), scripts], check=True)
    scripts = os.path.join(scripts, "platform")
    for hidden in (True, False):
        contracts(args, scripts, hidden)
    refusals(args, scripts)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
