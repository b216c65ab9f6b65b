#!/usr/bin/env python3
"""Five game days of campaign scenario 1 on the imported fixture pack, played
headless: the resort a player gets from New game grows and earns.

Usage: five_days_case.py --program EXE [--program EXE ...] --pack DIR --work DIR [--same-hash]

Each program (every one must exist) plays, on a copy of the pack, seed 1 at
a fixed step of 0.05 s and the fastest speed, with a bar placed at tick 100
(which the builders raise), until tick END_TICK, five game days after the
start (DAY_TICKS steps a day at that speed):
  - a script run whose last line logs the resort's figures: more than 50
    guests arrived (the ferries from the first hour on), more than three
    buildings (the start-up's yard, hotel, bar, shop and wharf and the placed
    bar), income above 0 on the fifth day, sampled over its hours (the
    guests pay the hotel for their rooms and what they buy), and guests that
    have left; and the counters of what the guests did: more sales than
    guests (purchases beside the rooms), swims and looks for a bench;
  - with --same-hash, a replay of the same play, whose end line's world hash
    must be the same in every program (the release and asan builds).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

FIXED_DT = 0.05
# A game day is 600 game seconds; at the fastest speed a fixed step moves
# the clock by 8 of its own: 1,500 steps a day.
FASTEST = 8
DAY_TICKS = int(600 / (FIXED_DT * FASTEST))
END_TICK = 5 * DAY_TICKS
# The income of the last day, sampled over its second half.
SAMPLES = 8
PLACE = "place-building key=bar1 x=76 y=60 dir=0"
# What the guests did, from the counters of the code they ran: sales booked
# (a room on arrival, a purchase later), walks to the water's edge for a
# swim, looks for a bench.
COUNTERS = (("sales", "objects.building-receive-message-im-ready"), ("swims", "objects.guest-get-sea-entry"),
            ("benches", "objects.guest-look-for-bench"))
SCRIPT = ("seed 1\nfixed-dt %g\nboot-gameplay scenario 1\nawait world-loaded 30000\n"
          "command resume-game\ncommand set-game-speed level=2\nstep 100\ncommand %s\nstep %d\n"
          % (FIXED_DT, PLACE, END_TICK - 100 - SAMPLES * (DAY_TICKS // 16)) +
          "step %d\nlog five-days day=$day guests=$guests-arrived-total buildings=$buildings income=$income-today"
          " departed=$guests-departed-total\n"
          % (DAY_TICKS // 16) * SAMPLES
          + "".join("call-report %s\n" % label for _, label in COUNTERS) + "quit\n")
REPLAY = ("TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt %g\nhash-schema 3\n"
          "@5 resume-game\n@5 set-game-speed level=2\n@100 %s\nend %d\n" % (FIXED_DT, PLACE, END_TICK))
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)
    return condition


def lines_of(game):
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as handle:
        return handle.readlines()


def play(program, pack, work, name, replaying):
    """(script run's figures, replay's end hash or None) of one program."""
    game = os.path.join(work, name)
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(pack, os.path.join(game, "packs", "base"))
    for file_name, text in (("five-days.txt", SCRIPT), ("five-days.replay", REPLAY)):
        with open(os.path.join(game, file_name), "w", encoding="utf-8") as handle:
            handle.write(text)
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "ASAN_OPTIONS": "detect_leaks=0"})
    script = subprocess.run([program, "--game-dir", game, "--headless", os.path.join(game, "five-days.txt")],
                            env=env, capture_output=True, text=True, timeout=900)
    check(script.returncode == 0, "%s: the script run ends with 0, not %d" % (name, script.returncode))
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as handle:
        lines = [line for line in handle if "autotest: five-days " in line]
    samples = [dict(word.split("=", 1) for word in line.split() if "=" in word) for line in lines]
    figures = dict(samples[-1]) if samples else {}
    for name, label in COUNTERS:
        found = re.search(r"autotest: call-report %s calls=(\d+)" % re.escape(label), "".join(lines_of(game)))
        figures[name] = int(found.group(1)) if found else 0
    # The day's income peaks as its boats come in.
    figures["income"] = max((float(sample.get("income", 0)) for sample in samples), default=0)
    if not replaying:
        shutil.rmtree(os.path.join(game, "packs"), ignore_errors=True)
        return figures, None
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
    parser.add_argument("--same-hash", action="store_true")
    args = parser.parse_args(argv)
    programs = args.program
    missing = [program for program in programs if not os.path.isfile(program)]
    if missing:
        print("FAILED: missing program(s) %s (build their presets first)" % " ".join(missing))
        return 1
    hashes = []
    for n, program in enumerate(programs):
        figures, world_hash = play(program, args.pack, args.work, "program%d" % n, args.same_hash)
        print("%s: %s hash=%s" % (program, " ".join("%s=%s" % item for item in figures.items()), world_hash))
        check(float(figures.get("guests", 0)) > 50, "%s: more than 50 guests arrived: %s" % (program, figures))
        check(float(figures.get("buildings", 0)) > 3, "%s: more than three buildings: %s" % (program, figures))
        check(float(figures.get("income", 0)) > 0, "%s: income today above 0: %s" % (program, figures))
        check(float(figures.get("departed", 0)) > 0, "%s: guests have left: %s" % (program, figures))
        check(float(figures.get("day", 0)) == 5, "%s: five game days have passed: %s" % (program, figures))
        check(figures["sales"] > float(figures.get("guests", 0)), "%s: guests bought more than their rooms: %s"
              % (program, figures))
        check(figures["swims"] > 0 and figures["benches"] > 0, "%s: guests went swimming and looked for a bench: %s"
              % (program, figures))
        hashes.append(world_hash)
    if args.same_hash:
        check(len(set(hashes)) == 1 and hashes[0] is not None, "the same world hash in every program: %s" % hashes)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("five days of scenario 1 in %d program(s): PASS" % len(programs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
