#!/usr/bin/env python3
"""The build tree of campaign scenario 2 on the imported fixture pack, played
headless: the scenario starts without a bar and a shop, so the shop (which
needs a finished bar) and the beach hut (which needs a finished shop) are
locked until the player has built them in that order.

Usage: build_tree_case.py --program EXE --pack DIR --work DIR

On a copy of the pack, seed 1 at a fixed step of 0.05 s and the fastest
speed, the script asks for a shop and a hut, places a bar, then for ROUNDS
rounds of PERIOD steps reports the bar and the shop (their build jobs) and
asks again for the shop and the hut at their places. The queue applies each
request at the next step, before the world moves on, so the reports beside
it tell what stood at that moment. It must show:
  - at the start, without a bar, both refused as locked by the tree;
  - the shop refused as locked while the bar is a building site, and placed
    by the first request after the builders finished it; the hut the same
    way with the shop;
  - later requests at the same places refused for their footprint, never
    again for the tree.
The object ids are the game's own: a first run finds the bar and the shop
each round, the second plays the same and reports them by those ids.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

FIXED_DT = 0.05
PERIOD = 50
ROUNDS = 24
BAR = "place-building key=bar1 x=57 y=69 dir=1"
SHOP = "place-building key=shop2 x=71 y=71 dir=0"
HUT = "place-building key=hut1 x=76 y=60 dir=0"
LOCKED = "building locked by the tree"
TAKEN = "footprint does not fit"
OPENING = ("seed 1\nfixed-dt %g\nboot-gameplay scenario 2\nawait world-loaded 30000\n"
           "command resume-game\ncommand set-game-speed level=2\nstep 5\nlog round=start\n"
           "command %s\ncommand %s\ncommand %s\n" % (FIXED_DT, SHOP, HUT, BAR))
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)
    return condition


def script(ids):
    """The play: with `ids` (bar, shop), each round reports them."""
    rounds = []
    for n in range(ROUNDS):
        rounds.append("step %d\nlog round=%d\nobject-find building bar1\nobject-find building shop2\n" % (PERIOD, n))
        rounds.append("".join("object-report %d\n" % i for i in ids))
        rounds.append("command %s\ncommand %s\n" % (SHOP, HUT))
    return OPENING + "".join(rounds) + "step 1\nquit\n"


def run(program, pack, game, text):
    """The log lines of one headless run of `text` on a fresh copy of the pack."""
    shutil.rmtree(game, ignore_errors=True)
    shutil.copytree(pack, os.path.join(game, "packs", "base"))
    path = os.path.join(game, "build-tree.txt")
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "ASAN_OPTIONS": "detect_leaks=0"})
    result = subprocess.run([program, "--game-dir", game, "--headless", path], env=env, capture_output=True,
                            text=True, timeout=600)
    check(result.returncode == 0, "the run ends with 0, not %d" % result.returncode)
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as handle:
        lines = handle.read().splitlines()
    shutil.rmtree(os.path.join(game, "packs"), ignore_errors=True)
    return lines


def rounds_of(lines):
    """{round: {"found": [ids], "jobs": {id: build job}, "bar1"/"shop2"/"hut1":
    "applied" or the refusal's reason}} of a run's log, "start" the opening."""
    rounds, current = {}, None
    for line in lines:
        m = re.search(r"autotest: round=(\w+)\s*$", line)
        if m:
            current = rounds.setdefault(m.group(1), {"found": [], "jobs": {}})
            continue
        if current is None:
            continue
        m = re.search(r"autotest: object-find id=(-?\d+) count=(\d+)", line)
        if m:
            current["found"].append(int(m.group(1)) if int(m.group(2)) > 0 else None)
        m = re.search(r"autotest: object-report exists=1 id=(\d+) .* build-job=([01]) ", line)
        if m:
            current["jobs"][int(m.group(1))] = int(m.group(2))
        m = re.search(r"command: @\d+ (applied|rejected) place-building key=(\w+) [^(]*(?:\((.*)\))?$", line)
        if m:
            current[m.group(2)] = "applied" if m.group(1) == "applied" else m.group(3)
    return rounds


def check_unlock(name, requests, sites):
    """Per round, `requests`: the outcome of the request for one kind;
    `sites`: the build job of its prerequisite (None while it is not there)."""
    unlocked = next((i for i, site in enumerate(sites) if site == 0), None)
    if not check(unlocked is not None and unlocked > 0 and sites[unlocked - 1] == 1,
                 "%s: its prerequisite is a site, then finished: %s" % (name, sites)):
        return
    check(all(site == 0 for site in sites[unlocked:]), "%s: its prerequisite stays finished: %s" % (name, sites))
    check(all(request == LOCKED for request in requests[:unlocked]),
          "%s: locked by the tree until its prerequisite is finished: %s" % (name, requests[:unlocked]))
    check(requests[unlocked] == "applied", "%s: placed by the first request after its prerequisite is finished "
          "(round %d): %s" % (name, unlocked, requests[unlocked]))
    check(all(request == TAKEN for request in requests[unlocked + 1:]),
          "%s: later requests refused for the taken place only: %s" % (name, requests[unlocked + 1:]))


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args(argv)
    if not os.path.isfile(args.program):
        print("FAILED: missing program %s" % args.program)
        return 1
    finding = rounds_of(run(args.program, args.pack, os.path.join(args.work, "find"), script([])))
    # Each round finds [bar, shop] (None for one not yet there).
    found = [finding[str(n)]["found"] for n in range(ROUNDS) if str(n) in finding]
    bar = found[0][0] if found and len(found[0]) == 2 else None
    shop = next((ids[1] for ids in found if len(ids) == 2 and ids[1] is not None), None)
    if not check(bar is not None and shop is not None, "the bar and the shop are placed and found: %s" % found):
        return 1
    rounds = rounds_of(run(args.program, args.pack, os.path.join(args.work, "play"), script([bar, shop])))
    if not check(all(str(n) in rounds for n in range(ROUNDS)) and "start" in rounds, "every round is logged"):
        return 1
    start = rounds["start"]
    check(start.get("bar1") == "applied", "the bar is placed at the start: %s" % start.get("bar1"))
    check(start.get("shop2") == LOCKED and start.get("hut1") == LOCKED,
          "at the start, without a bar, the shop and the hut are locked: %s" % start)
    played = [rounds[str(n)] for n in range(ROUNDS)]
    check([r["found"] for r in played] == found, "the second run places the bar and the shop as the first")
    check_unlock("shop2", [r.get("shop2") for r in played], [r["jobs"].get(bar) for r in played])
    check_unlock("hut1", [r.get("hut1") for r in played], [r["jobs"].get(shop) for r in played])
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("the build tree of scenario 2: PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
