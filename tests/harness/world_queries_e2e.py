#!/usr/bin/env python3
"""The gameplay queries, manager reports and creation checks in the real
Tidemoor (run under xvfb-run).

Usage: world_queries_e2e.py --program EXE --pack DIR --fixtures DIR --scripts DIR --golden DIR --work DIR
       [--update-golden]

Hidden, with SDL's dummy audio driver, on copies of the world queries'
resort (harness_pack.py --queries laid over the imported pack, as dumps_e2e.py
lays the plain resort):
  SCRIPTS/world-queries.txt          exit 0, no FAILED line; its "autotest: "
                                     and "command: " lines equal
                                     GOLDEN/world-queries.txt (times masked);
                                     the queue's applied and rejected lines;
                                     the twelve power rows against
                                     expected_shed(); the fixtures' counts
                                     against the transcriptions of their loops
                                     and the managers' repeat rules; the
                                     creation checks' line counts
  SCRIPTS/world-queries-hostile.txt  exit 6, one FAILED line per command
  the resorts of --queries --no-hotel and --queries --no-beer: "world-create-building"
                                     fails only its hotel line, or logs only
                                     FAILED "enabled beer definition"
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import os
import re
import subprocess
import sys

from dumps_e2e import masked, resort_game, resort_run
from harness_e2e import golden

FAILURES = []
HOSTILE = ["autotest: FAILED command : ",
           "autotest: FAILED object-find unrecognized staff class cleaner",
           "autotest: FAILED object-find kind kind (building, scenery, staff or guest)",
           "autotest: FAILED place-find surface BENCH is not a path or grass",
           "autotest: FAILED object-report <id>",
           "autotest: FAILED tile-report 128 0 off the map",
           "autotest: FAILED tile-report 4294967295 0 off the map",
           "autotest: FAILED unrecognized command 'startup-power'",
           "autotest: FAILED cleaning-fixture invalid arguments",
           "autotest: FAILED world-create-building requires settled gameplay and no arguments",
           "autotest: FAILED world-create-props requires settled gameplay and no arguments"]
CHECK_SCRIPT = "seed 1\nfixed-dt 0.02\nboot-gameplay sandbox 1\nawait gameplay 60000\nworld-create-building\nquit\n"
POWER = re.compile(r"autotest: (PASS|FAILED) startup-power (\S+) id=-?\d+ power=(-?\d+) demandAll=(\S+) "
                   r"installed=(\S+) output=(\S+) -> shed=(\d) closed=(\d) expected-shed=(\d)$")


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def run(args, game, script):
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(args.work, "tmp")})
    result = subprocess.run([args.program, "--game-dir", game, "--hidden", "--script", script],
                            cwd=game, env=env, capture_output=True, text=True, timeout=180)
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as log:
        messages = [line.rstrip("\n").split("] ", 1)[-1] for line in log]
    lines = [m.replace(args.scripts, "<scripts>").replace(args.work, "<work>") for m in messages
             if m.startswith("autotest: ") or m.startswith("command: ")]
    return result.returncode, masked(lines)


# ---- Transcriptions.

def expected_shed(name, power, use, installed, output):
    """The start-up shedding rule, with the world's single-precision totals."""
    return use > output and not (name == "HANDYMAN" and installed > output) and power >= 1


def fixture_model(calls, sizes, waiting):
    """(queued, pending) after each fixture call: a fixture takes the first
    min(count, size) objects of each list in the same order, and a second
    request for an object already waiting is a repeated call, not a new job,
    so each list's waiting objects are its first max-so-far ones (`waiting`:
    how many of each list wait before the first call)."""
    reached = list(waiting)
    out = []
    for count in calls:
        reached = [max(r, min(count, size)) for r, size in zip(reached, sizes)]
        out.append((sum(min(count, size) for size in sizes), sum(reached)))
    return out


def feedback_model(calls, pending, history, busy):
    """(pending, history) after each "feedback-fixture" call: message i of n
    frees the notice first when i is n / 2; a message meeting a free notice is
    shown (into the history, at most 6, the notice busy again), otherwise it
    waits (at most 16, the oldest dropped). No tick runs between the calls."""
    out = []
    for n in calls:
        for i in range(n):
            if i == n // 2:
                busy = False
            if busy:
                pending = min(16, pending + 1)
            else:
                history = min(6, history + 1)
                busy = True
        out.append((pending, history))
    return out


def values(line, *names):
    fields = dict(word.split("=", 1) for word in line.split() if "=" in word)
    return [int(fields[name]) for name in names]


def first(lines, prefix):
    found = [line for line in lines if line.startswith(prefix)]
    return found[0] if found else ""


def check_power(lines):
    rows = [POWER.match(line) for line in lines if " startup-power " in line]
    check(len(rows) == 12 and all(rows), "queries: twelve power rows: %r" % rows)
    for row in filter(None, rows):
        outcome, name, power, use, installed, output, shed, closed, expected = row.groups()
        want = expected_shed(name, int(power), float(use), float(installed), float(output))
        check(int(expected) == want and int(shed) == want and (not want or closed == "1") and outcome == "PASS",
              "queries: the power row %s against the rule" % row.group(0))


def check_fixtures(lines):
    cleaning = first(lines, "autotest: cleaning-report start ")
    litter, bins, toilets, pending = values(cleaning, "litter", "bins", "toilets", "pending") if cleaning else [0] * 4
    # Litter asks for its cleaning as it appears: the start's waiting jobs.
    check(bins == 2 and litter == 2 and toilets == 1 and pending == litter,
          "queries: the resort's cleaning objects: %r" % cleaning)
    got = [tuple(values(l, "queued", "pending")) for l in lines if l.startswith("autotest: cleaning-fixture ")]
    want = fixture_model([0, 1, 6, 20, 6], [bins, litter, toilets], [0, litter, 0])
    check(got == want, "queries: cleaning fixtures %r, not %r" % (got, want))

    repair = first(lines, "autotest: repair-report start ")
    scenery, building_jobs, scenery_jobs = (values(repair, "scenery", "pending_building", "pending_scenery")
                                            if repair else [0] * 3)
    # Two hotels and a toilet at start-up, the building the queue placed, the spawned ones.
    buildings = 3 + len([l for l in lines if re.match(r"command: @\d+ applied ", l)]) + len(
        [l for l in lines[:lines.index(repair)] if l.startswith("autotest: spawn-building ")])
    got = [tuple(values(l, "queued", "pending_building", "pending_scenery"))
           for l in lines if l.startswith("autotest: repair-fixture ")]
    check(building_jobs == 0 and scenery_jobs == 0, "queries: no repair job before the fixtures: %r" % repair)
    model_b = fixture_model([0, 1, 6, 20, 6], [buildings], [0])
    model_s = fixture_model([0, 1, 6, 20, 6], [scenery], [0])
    want = [(qb + qs, pb, ps) for (qb, pb), (qs, ps) in zip(model_b, model_s)]
    check(got == want, "queries: repair fixtures %r, not %r" % (got, want))

    start = first(lines, "autotest: feedback-report start ")
    pending, history, suppressed = values(start, "pending", "history", "suppressed") if start else [0, 0, 1]
    check(suppressed == 0, "queries: no message type suppressed: %r" % start)
    feedback = [l for l in lines if l.startswith("autotest: feedback-fixture ")]
    check([values(l, "added")[0] for l in feedback] == [0, 1, 6, 20], "queries: feedback added: %r" % feedback)
    # A message waiting at the start means the notice is on screen.
    got = [tuple(values(l, "pending", "history")) for l in feedback]
    want = feedback_model([0, 1, 6, 20], pending, history, pending > 0)
    check(got == want, "queries: feedback fixtures %r, not %r" % (got, want))


def check_creation(lines):
    building = [l for l in lines if " world-create-building " in l]
    hotels = [l for l in building if " scenario hotel entrance" in l and "branch" not in l]
    check(len(building) == 8 * 3 + 9 + 2 + len(hotels) + 1 and len(hotels) == 4,
          "queries: world-create-building lines: %d" % len(building))
    check(all(l.startswith("autotest: PASS ") for l in building), "queries: world-create-building all PASS")
    props = [l for l in lines if " world-create-props " in l]
    check(len(props) == 10 and all(l.startswith("autotest: PASS ") for l in props),
          "queries: world-create-props all PASS: %r" % props)


def queries(args, fixture):
    game = resort_game(args, fixture, "world-queries")
    code, lines = run(args, game, os.path.join(args.scripts, "world-queries.txt"))
    check(code == 0, "queries: exit code %d: %r" % (code, lines[-4:]))
    check(lines == golden(args, "world-queries.txt", lines), "queries: the lines differ from the golden")
    check(not [l for l in lines if l.startswith("autotest: FAILED")], "queries: a FAILED line")
    check(any(re.match(r"command: @\d+ applied place-building ", l) for l in lines), "queries: an applied command")
    check(any(re.match(r"command: @\d+ rejected place-building .*\(no such building key\)$", l) for l in lines),
          "queries: a rejected command")
    reports = [l for l in lines if l.startswith("autotest: command-report ")]
    check(reports and " pending=1 " in reports[0], "queries: pending=1 in the pass: %r" % reports[:1])
    check_power(lines)
    check_fixtures(lines)
    check_creation(lines)


def hostile(args, fixture):
    game = resort_game(args, fixture, "world-queries-hostile")
    code, lines = run(args, game, os.path.join(args.scripts, "world-queries-hostile.txt"))
    check(code == 6, "hostile: exit code %d, not 6" % code)
    failed = [l for l in lines if l.startswith("autotest: FAILED")]
    check(len(failed) == len(HOSTILE) and all(l.startswith(w) for l, w in zip(failed, HOSTILE)) and
          failed[0] != HOSTILE[0], "hostile: the FAILED lines %r" % failed)


def query_resort(args, *options):
    """The world queries' resort of harness_pack.py with the options."""
    fixture = os.path.join(args.work, "fixture" + "".join(options))
    subprocess.run([sys.executable, os.path.join(args.fixtures, "harness_pack.py"), fixture, "--queries"] +
                   list(options), check=True, stdout=subprocess.DEVNULL)
    return fixture


def variant(args, option, name, want):
    game = resort_game(args, query_resort(args, option), name)
    script = os.path.join(args.work, name + ".txt")
    with open(script, "w") as out:
        out.write(CHECK_SCRIPT)
    code, lines = run(args, game, script)
    failed = [l for l in lines if l.startswith("autotest: FAILED")]
    check(code == 6 and failed == want, "%s: exit code %d, FAILED lines %r" % (name, code, failed))
    return lines


def main():
    args, _ = resort_run()
    fixture = query_resort(args)
    queries(args, fixture)
    hostile(args, fixture)
    lines = variant(args, "--no-hotel", "no-hotel",
                    ["autotest: FAILED world-create-building scenario hotel exercises entrance branch"])
    check(not [l for l in lines if "hotel entrance" in l], "no-hotel: no hotel lines")
    lines = variant(args, "--no-beer", "no-beer", ["autotest: FAILED world-create-building enabled beer definition"])
    check(len([l for l in lines if " world-create-building " in l]) == 1, "no-beer: one line only")
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
