#!/usr/bin/env python3
"""The media and music commands in the real Tidemoor (run under xvfb-run).

Usage: media_e2e.py --program EXE --pack DIR --media DIR --scripts DIR --golden DIR --work DIR
       [--update-golden]

Each run on its own game directory: a copy of the imported pack whose music
folder holds harness_media.py's tones (day1.mp3, day2.mp3, night1.mp3), with
its "media" and "pictures" folders beside the pack.
  SCRIPTS/media.txt          headless: exit 0, lines equal GOLDEN/media.txt
  SCRIPTS/music-hostile.txt  hidden: exit 6, lines equal GOLDEN/music-hostile.txt;
                             headless: refused, exit 5
  SCRIPTS/music.txt          hidden, SDL's disk audio driver: exit 0, no FAILED
                             line, lines (times masked) equal GOLDEN/music.txt
  SCRIPTS/music-panel.txt    hidden: exit 6 (the compare before any record),
                             lines equal GOLDEN/music-panel.txt, every check
                             of the panel drive and the action catalogue PASS
  the disk output, read by sox stats: sound while a track plays, silence
  while it is paused and while everything is muted.
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

from harness_e2e import golden, masked

FAILURES = []
# What moves with the audio thread's pace: positions, queued and decoded
# amounts, energies, and the values the expectation lines echo.
TIMES = [(re.compile(r"\b(seconds|queued|decoded|energy)=[0-9.e+-]+"), r"\1=<t>"),
         (re.compile(r"(PASS|FAILED) (music-seconds|music-energy) \([^)]*\)"), r"\1 \2 (<t>)"),
         (re.compile(r"pause-delta=(?!0\.000000\b)[0-9.]+"), "pause-delta=<t>"),
         (re.compile(r"met after [0-9]+ ms, [0-9]+ frames"), "met after <t> ms, <n> frames"),
         (re.compile(r"\bms=[0-9.]+"), "ms=<t>")]
# Phases of the disk output check: a script and whether its output after
# the first half second must be silent.
PHASES = {
    "playing": ("music-disabled 0\nmusic-play packs/base/music/day1.mp3\nwait 1500\nmusic-close\nquit\n", False),
    "paused": ("music-disabled 0\nmusic-play packs/base/music/day1.mp3\nmusic-pause\nwait 1500\nmusic-close\nquit\n", True),
    "muted": ("music-disabled 0\nmusic-mute\nmusic-play packs/base/music/day1.mp3\nwait 1500\nmusic-close\nquit\n", True),
}
# The action catalogue's lines: delete 12, shuffle 6, repeat 4, visible 3,
# cmd 21, restart 5, update 9, enable-buttons and hidden.
ACTION_LINES = 12 + 6 + 4 + 3 + 21 + 5 + 9 + 1 + 1


def panel_cells(cases):
    """The play list's cells over the panel drive's cases: per row its text,
    the repeat icon of the marked row, the time of a length other than 0 and
    the day/night icon unless every track plays."""
    lengths = [0, -1, 999, 1000, 59999, 60000, 61000, 3600001, -61000]
    total = 0
    for c in range(cases):
        rows = (24, 0, 1, 4)[c % 4]
        marked = (-1, 0, rows - 1)[(c // 8) % 3]
        manual = (c >> 2) & 1
        for i in range(rows):
            total += 1 + (i == marked) + (lengths[i % 9] != 0) + (manual == 0)
    return total


PANEL_CELLS = panel_cells(30)


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def game_directory(args, name):
    game = os.path.join(args.work, name)
    base = os.path.join(game, "packs", "base")
    shutil.copytree(args.pack, base)
    os.makedirs(os.path.join(base, "music"), exist_ok=True)
    for track in ("day1.mp3", "day2.mp3", "night1.mp3"):
        shutil.copyfile(os.path.join(args.media, "packs", "base", "music", track), os.path.join(base, "music", track))
    for folder in ("media", "pictures"):
        shutil.copytree(os.path.join(args.media, folder), os.path.join(game, folder))
    return game


def run(args, name, script, headless=False, disk=None):
    game = game_directory(args, name)
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_") and not k.startswith("SDL_AUDIO")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(args.work, "tmp")})
    if disk is not None:
        env.update({"SDL_AUDIO_DRIVER": "disk", "SDL_AUDIO_DISK_OUTPUT_FILE": disk})
    mode = ["--headless", script] if headless else ["--hidden", "--script", script]
    result = subprocess.run([args.program, "--game-dir", game] + mode, cwd=game, env=env, capture_output=True,
                            text=True, timeout=180)
    path = os.path.join(game, "tidemoor.log")
    lines = []
    if os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as log:
            messages = [line.rstrip("\n").split("] ", 1)[-1] for line in log]
        lines = [m.replace(args.scripts, "<scripts>").replace(args.work, "<work>") for m in messages
                 if m.startswith("autotest: ")]
    return result.returncode, lines


def sox_stats(raw):
    """sox's statistics of the disk output (32-bit float, stereo, 44.1 kHz)
    after its first half second."""
    result = subprocess.run(["sox", "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "2", "-r", "44100", raw,
                             "-n", "trim", "0.5", "stats"], capture_output=True, text=True)
    stats = {}
    for line in result.stderr.splitlines():
        match = re.match(r"^(Pk lev dB|RMS lev dB|Length s)\s+(\S+)", line)
        if match:
            stats[match.group(1)] = float(match.group(2)) if match.group(2) != "-inf" else float("-inf")
    return stats


def main():
    parser = argparse.ArgumentParser()
    for name in ("program", "pack", "media", "scripts", "golden", "work"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--update-golden", action="store_true")
    args = parser.parse_args()
    for name in ("program", "pack", "media", "scripts", "golden", "work"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))

    code, lines = run(args, "media", os.path.join(args.scripts, "media.txt"), headless=True)
    check(code == 0, "media.txt: exit code %d, not 0: %r" % (code, lines[-3:]))
    check(lines == golden(args, "media.txt", lines), "media.txt: the lines differ from the golden: %r" % lines)

    code, lines = run(args, "hostile", os.path.join(args.scripts, "music-hostile.txt"))
    check(code == 6, "music-hostile.txt: exit code %d, not 6" % code)
    check(lines == golden(args, "music-hostile.txt", lines), "music-hostile.txt: the lines differ: %r" % lines)
    code, _ = run(args, "hostile-headless", os.path.join(args.scripts, "music-hostile.txt"), headless=True)
    check(code == 5, "music-hostile.txt headless: exit code %d, not 5" % code)

    code, lines = run(args, "music-panel", os.path.join(args.scripts, "music-panel.txt"))
    check(code == 6, "music-panel.txt: exit code %d, not 6: %r" % (code, lines[-3:]))
    failed = [line for line in lines if line.startswith("autotest: FAILED")]
    check(failed == ["autotest: FAILED music-actions compare cases=%d failures=1" % ACTION_LINES],
          "music-panel.txt: FAILED lines other than the first compare's: %r" % failed)
    check("autotest: PASS music-panel cases=30 cells=%d scroll-cases=8 failures=0" % PANEL_CELLS in lines,
          "music-panel.txt: no passing panel drive: %r" % [line for line in lines if "music-panel" in line])
    check(lines == golden(args, "music-panel.txt", lines), "music-panel.txt: the lines differ: %r" % lines)

    disk = os.path.join(args.work, "music.raw")
    code, lines = run(args, "music", os.path.join(args.scripts, "music.txt"), disk=disk)
    check(code == 0, "music.txt: exit code %d, not 0: %r" % (code, lines[-3:]))
    check(not [line for line in lines if line.startswith("autotest: FAILED")],
          "music.txt: FAILED lines: %r" % [line for line in lines if "FAILED" in line])
    lines = masked(lines, TIMES)
    check(lines == golden(args, "music.txt", lines), "music.txt: the lines differ from the golden: %r" % lines)

    for name, (text, silent) in PHASES.items():
        script = os.path.join(args.work, name + ".txt")
        with open(script, "w") as f:
            f.write(text)
        raw = os.path.join(args.work, name + ".raw")
        code, lines = run(args, "phase-" + name, script, disk=raw)
        check(code == 0, "%s: exit code %d: %r" % (name, code, lines[-3:]))
        stats = sox_stats(raw) if os.path.exists(raw) else {}
        check(stats.get("Length s", 0.0) >= 0.5, "%s: under a second of disk output: %r" % (name, stats))
        peak = stats.get("Pk lev dB", float("-inf"))
        if silent:
            check(peak == float("-inf"), "%s: sound in the disk output: %r" % (name, stats))
        else:
            check(peak > -20.0 and stats.get("RMS lev dB", float("-inf")) > -30.0,
                  "%s: no sound in the disk output: %r" % (name, stats))
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
