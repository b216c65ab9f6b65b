#!/usr/bin/env python3
"""End-to-end checks of the real tdm-play.

Usage: play_e2e.py GROUP --play EXE --work DIR [--pack DIR]

GROUP is one of:
  usage  --help and -h print the usage on standard output with exit code 0;
         a wrong argument count prints the same text on standard error with
         exit code 1
  empty  a folder without an imported pack is refused with one line saying
         what is missing and how it is made, before any start-up (no
         tidemoor.log); a folder that is not there is named
  clock  on a copy of the imported pack (--pack), 900 and 5400 frames of
         scenario 0 give one line per game hour, from 9:00 of day 0 on, as
         many as the frames' game time at the pack's day length gives: each
         frame is 1/30 s of the window's game time at speed 1

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys

FAILURES = []
HOUR_LINE = re.compile(r"day (\d+) hour (\d+): guests \d+ \(arrived \d+\), buildings \d+, other objects \d+, "
                       r"cash -?[0-9.e+]+$")
START_HOUR = 9
FRAME_SECONDS = 1.0 / 30.0


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)
    return condition


def run(args, words, timeout=300):
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env["SDL_VIDEODRIVER"] = "dummy"
    env["SDL_AUDIO_DRIVER"] = "dummy"
    result = subprocess.run([args.play] + words, capture_output=True, env=env, cwd=args.work, timeout=timeout)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


def group_usage(args):
    code, usage, err = run(args, ["--help"])
    check(code == 0 and err == "", "--help: exit %d, stderr %r" % (code, err))
    check(usage.startswith("Usage: tdm-play <game directory> [<scenario> [<frames> [sandbox]]]\n"),
          "--help: %r" % usage)
    for word in ("<scenario>", "<frames>", "sandbox", "--help, -h", "one line per game hour"):
        check(word in usage, "the usage names %r: %r" % (word, usage))
    check(run(args, ["-h"]) == (0, usage, ""), "-h prints the same usage")
    for words in ([], ["a", "0", "9", "sandbox", "extra"]):
        check(run(args, words) == (1, "", usage), "%r: the usage on standard error with exit code 1" % words)


def group_empty(args):
    empty = os.path.join(args.work, "empty")
    os.makedirs(empty)
    code, out, err = run(args, [empty])
    wanted = ("tdm-play: no imported game in %s: packs/base/pack.json is missing; import a copy of the game first: "
              "tdm-convert import <installation> %s/packs/base\n" % (empty, empty))
    check((code, out, err) == (1, "", wanted), "empty folder: %d %r %r" % (code, out, err))
    check(os.listdir(empty) == [], "the refused folder was written to: %r" % os.listdir(empty))
    missing = os.path.join(args.work, "missing")
    check(run(args, [missing]) == (1, "", "tdm-play: no game directory %s\n" % missing), "a missing folder")


def day_length(game):
    with open(os.path.join(game, "packs", "base", "rules", "game_parameters.json"), encoding="utf-8") as f:
        return json.load(f)["parameters"]["day_length_in_seconds"]


def group_clock(args):
    game = os.path.join(args.work, "game")
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    length = day_length(game)
    for frames in (900, 5400):
        code, out, err = run(args, [game, "0", str(frames)])
        check(code == 0, "%d frames: exit %d (%r)" % (frames, code, err))
        lines = out.splitlines()
        hours = []
        for line in lines:
            match = HOUR_LINE.match(line)
            if check(match is not None, "%d frames: not an hourly line: %r" % (frames, line)):
                hours.append(int(match.group(1)) * 24 + int(match.group(2)))
        # The game time of the frames, in hours of the pack's day.
        last = int(START_HOUR + frames * FRAME_SECONDS * 24.0 / length)
        check(hours == list(range(START_HOUR, last + 1)),
              "%d frames of 1/30 s at a %d s day: hours %r, wanted %d to %d" % (frames, length, hours, START_HOUR,
                                                                            last))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=["usage", "empty", "clock"])
    parser.add_argument("--play", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--pack")
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    {"usage": group_usage, "empty": group_empty, "clock": group_clock}[args.group](args)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
