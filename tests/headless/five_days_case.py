#!/usr/bin/env python3
"""Five game days of campaign scenario 1 on the imported fixture pack, played
headless: the resort a player gets from New game grows and earns.

Usage: five_days_case.py --program EXE [--program EXE ...] --pack DIR --work DIR

Each program that exists (the first must) plays, on a copy of the pack, seed
1 at a fixed step of 0.05 s and the fastest speed, with a bar placed at tick
100 (which the builders raise), until tick END_TICK, late on the fifth day
(a game day counted as DAY_TICKS steps, as the pack's replays count it):
  - a script run whose last line logs the resort's figures: more than 50
    guests arrived (the morning ferries and the afternoon boats), more than
    three buildings (the start-up's yard, hotel, bar and shop and the placed
    bar), and income above 0 on the fifth day, sampled over its hours (the
    guests pay the hotel for their rooms as they come);
  - a replay of the same play, whose end line's world hash must be the same
    in every program (release and asan).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

FIXED_DT = 0.05
# Game days as the pack's replays count them (tests/fixtures/runs.py): 600
# seconds of fixed steps each.
DAY_TICKS = int(600 / FIXED_DT)
END_TICK = 5 * DAY_TICKS
# The income of the last day, sampled over its second half.
SAMPLES = 8
PLACE = "place-building key=bar1 x=76 y=60 dir=0"
SCRIPT = ("seed 1\nfixed-dt %g\nboot-gameplay scenario 1\nawait world-loaded 30000\n"
          "command resume-game\ncommand set-game-speed level=2\nstep 100\ncommand %s\nstep %d\n"
          % (FIXED_DT, PLACE, END_TICK - 100 - SAMPLES * (DAY_TICKS // 16)) +
          "step %d\nlog five-days guests=$guests-arrived-total buildings=$buildings income=$income-today\n"
          % (DAY_TICKS // 16) * SAMPLES + "quit\n")
REPLAY = ("TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt %g\nhash-schema 3\n"
          "@5 resume-game\n@5 set-game-speed level=2\n@100 %s\nend %d\n" % (FIXED_DT, PLACE, END_TICK))
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)
    return condition


def play(program, pack, work, name):
    """(script run's figures, replay's end hash) of one program."""
    game = os.path.join(work, name)
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(pack, os.path.join(game, "packs", "base"))
    for file_name, text in (("five-days.txt", SCRIPT), ("five-days.replay", REPLAY)):
        with open(os.path.join(game, file_name), "w", encoding="utf-8") as handle:
            handle.write(text)
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    script = subprocess.run([program, "--game-dir", game, "--headless", os.path.join(game, "five-days.txt")],
                            env=env, capture_output=True, text=True, timeout=900)
    check(script.returncode == 0, "%s: the script run ends with 0, not %d" % (name, script.returncode))
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as handle:
        lines = [line for line in handle if "autotest: five-days " in line]
    samples = [dict(word.split("=", 1) for word in line.split() if "=" in word) for line in lines]
    figures = dict(samples[-1]) if samples else {}
    # The day's income peaks as its boats come in.
    figures["income"] = max((float(sample.get("income", 0)) for sample in samples), default=0)
    replay = subprocess.run([program, "--game-dir", game, "--headless", os.path.join(game, "five-days.replay")],
                            env=env, capture_output=True, text=True, timeout=900)
    end = re.search(r"tdm-sim: end ticks=(\d+) hash=([0-9a-f]+)", replay.stdout + replay.stderr)
    check(replay.returncode == 0 and end is not None and int(end.group(1)) == END_TICK,
          "%s: the replay plays to tick %d and passes (%d)" % (name, END_TICK, replay.returncode))
    shutil.rmtree(os.path.join(game, "packs"), ignore_errors=True)
    return figures, end.group(2) if end else None


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", action="append", required=True)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args(argv)
    programs = [args.program[0]] + [p for p in args.program[1:] if os.path.isfile(p)]
    hashes = []
    for n, program in enumerate(programs):
        figures, world_hash = play(program, args.pack, args.work, "program%d" % n)
        print("%s: %s hash=%s" % (program, " ".join("%s=%s" % item for item in figures.items()), world_hash))
        check(float(figures.get("guests", 0)) > 50, "%s: more than 50 guests arrived: %s" % (program, figures))
        check(float(figures.get("buildings", 0)) > 3, "%s: more than three buildings: %s" % (program, figures))
        check(float(figures.get("income", 0)) > 0, "%s: income today above 0: %s" % (program, figures))
        hashes.append(world_hash)
    check(len(set(hashes)) == 1 and hashes[0] is not None, "the same world hash in every program: %s" % hashes)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("five days of scenario 1 in %d program(s): PASS" % len(programs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
