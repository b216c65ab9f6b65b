#!/usr/bin/env python3
"""The guest model checks in the real Tidemoor, headless.

Usage: guest_model_e2e.py --program EXE --pack DIR --fixtures DIR --scripts DIR --golden DIR --work DIR
       [--update-golden]

Each script runs headless (--headless) with SDL's dummy audio driver on its
own copy of the fixture resort (dumps_e2e.py's: harness_pack.py
--guest-tour laid over the imported pack, so that the guests run every
checked routine):
  SCRIPTS/guest-model.txt          every check passes (exit 0): the yard's
                                   builders raise the spawned buildings, so
                                   guests visit them and the five reports of
                                   the visit routines, which require calls,
                                   pass too; the beach, sea, fight and
                                   vandalism reports (drowning, swim-action,
                                   swim-point, sunbathe-point, spot-opinion,
                                   fight-point, fight-person, fight-msgs,
                                   vandal-look, vandalise-bin) have calls
  SCRIPTS/guest-model-hostile.txt  exit 6, one line per hostile command
and the "autotest: " lines of each equal GOLDEN/<script> (times masked).
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import os
import re
import subprocess
import sys

from dumps_e2e import log_lines, masked, resort_game, resort_run
from harness_e2e import golden, masked as masked_with

FAILURES = []
# The step lines' wall-clock figures.
STEP_TIMES = [(re.compile(r" ms=[0-9.]+ steps-per-s=[0-9]+"), " ms=<t> steps-per-s=<n>"),
              (re.compile(r"step breakdown .*"), "step breakdown <t>")]
# The reports that need a visit to an open building.
VISIT_REPORTS = ("queue-opinion", "safety-opinion", "price-score", "purchase-opinion", "price-opinion")
# The reports of the beach and the sea, which the resort's areas and swimming
# hire give calls too, and of the fights and vandalism its guests' urges bring.
SHORE_REPORTS = ("drowning", "swim-action", "swim-point", "sunbathe-point", "spot-opinion", "fight-point",
                 "fight-person", "fight-msgs", "vandal-look", "vandalise-bin")


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def headless_run(args, game, script):
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(args.work, "tmp")})
    result = subprocess.run([args.program, "--game-dir", game, "--headless", script], cwd=game, env=env,
                            capture_output=True, text=True, timeout=600)
    return result.returncode, log_lines(game, args.work, args.scripts)


def script_run(args, fixture, name, code):
    game = resort_game(args, fixture, name)
    got, lines = headless_run(args, game, os.path.join(args.scripts, name + ".txt"))
    check(got == code, "%s: exit code %d, not %d: %r" % (name, got, code, lines[-4:]))
    lines = masked_with(masked(lines), STEP_TIMES)
    check(lines == golden(args, name + ".txt", lines), "%s: the lines differ from the golden" % name)
    return lines


def main():
    args, fixture = resort_run()
    # The resort with the guests on their tour of the guest routines.
    subprocess.run([sys.executable, os.path.join(args.fixtures, "harness_pack.py"), fixture, "--guest-tour"],
                   check=True, stdout=subprocess.DEVNULL)
    lines = script_run(args, fixture, "guest-model", 0)
    failed = [l for l in lines if "FAILED" in l or "helper mismatch" in l]
    check(failed == [], "guest-model: FAILED lines: %r" % failed)
    for name in ("desire-model", "opinion-model", "weather-modifiers", "bad-guts", "leave-resort", "bed-time") + \
            VISIT_REPORTS:
        check("autotest: PASS " + name in lines, "guest-model: no PASS line of " + name)
    for name in VISIT_REPORTS + SHORE_REPORTS:
        calls = [int(re.search(r" calls=(\d+) ", l).group(1)) for l in lines if l.startswith("autotest: %s calls=" % name)]
        check(calls and calls[0] > 0, "guest-model: %s made no calls: %r" % (name, calls))
    check(any(l.startswith("autotest: weather activated kind ") for l in lines), "guest-model: no activation")
    lines = script_run(args, fixture, "guest-model-hostile", 6)
    hostile = [l for l in lines if "FAILED" in l]
    check(len(hostile) == 6, "hostile: %d FAILED lines, not 6: %r" % (len(hostile), hostile))
    # The provider observers over live play and the forced provider cases.
    lines = script_run(args, fixture, "provider-checks", 0)
    failed = [l for l in lines if "FAILED" in l or "helper mismatch" in l]
    check(failed == [], "provider-checks: FAILED lines: %r" % failed)
    for name in ("provider-score", "provider"):
        calls = [int(re.search(r" calls=(\d+) ", l).group(1)) for l in lines if l.startswith("autotest: %s calls=" % name)]
        check(len(calls) == 3 and min(calls[:2]) > 0 and calls[2] == 0, "provider-checks: %s calls %r" % (name, calls))
    # The queue probe and the forced provider cases on fresh guests standing
    # together beside the cafe.
    together = os.path.join(args.work, "fixture-side-by-side")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "harness_pack.py"), together, "--guest-tour",
                    "--side-by-side"], check=True, stdout=subprocess.DEVNULL)
    lines = script_run(args, together, "forced-guests", 0)
    failed = [l for l in lines if "FAILED" in l or "helper mismatch" in l]
    check(failed == [], "forced-guests: FAILED lines: %r" % failed)
    check("autotest: PASS guest-queue-probe" in lines, "forced-guests: the queue probe did not pass")
    dumps = [l for l in lines if l.startswith("autotest: desires id=")]
    check(len(dumps) == 4 and dumps[:2] == dumps[2:], "forced-guests: the forced guests changed: %r" % dumps)
    # Three guests forced: every run of every step checked (the fights on the
    # guest with neighbours, six runs for each forced guest).
    for name, runs in (("bed-time", 216), ("leave-resort", 24), ("bad-guts", 100), ("drowning", 8),
                       ("swim-action", 120), ("fight-point", 140), ("repeat-action", 312), ("sunbathe-point", 20),
                       ("swim-point", 20), ("purchase-opinion", 14), ("safety-opinion", 4), ("vandal-look", 290),
                       ("spot-opinion", 208), ("vandalise-bin", 145), ("fight-person", 6), ("fight-msgs", 6)):
        calls = [int(re.search(r" calls=(\d+) ", l).group(1)) for l in lines if l.startswith("autotest: %s calls=" % name)]
        check(calls == [3 * runs] and "autotest: PASS " + name in lines, "forced-guests: %s calls %r" % (name, calls))
    check(len([l for l in lines if l.startswith("autotest: guest-queue-sample ")]) == 2,
          "forced-guests: not two queue samples")
    lines = script_run(args, fixture, "forced-guests-hostile", 6)
    check([l for l in lines if "FAILED" in l] ==
          ["autotest: FAILED guest-queue-probe needs three fresh guests and an empty queue",
           "autotest: FAILED provider-force needs a guest",
           "autotest: FAILED guest-queue-probe needs three fresh guests and an empty queue",
           "autotest: FAILED opinion-helpers-force needs a guest",
           "autotest: FAILED opinion-helpers-force invalid arguments"],
          "forced-guests-hostile: %r" % lines[-6:])
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
