#!/usr/bin/env python3
"""The world commands in the real Tidemoor (run under xvfb-run).

Usage: world_commands_e2e.py --program EXE --pack DIR --fixtures DIR --scripts DIR --golden DIR --work DIR
       [--update-golden]

Hidden, with SDL's dummy audio driver, each script on its own copy of the
fixture resort (dumps_e2e.py's: harness_pack.py laid over the imported pack):
  SCRIPTS/world-commands.txt          exit 0, no FAILED line
  SCRIPTS/world-commands-hostile.txt  exit 6, every line but the boot's a
                                      FAILED one, the 25 refusals before the boot
  SCRIPTS/setvar-fatal.txt            exit 5, the building's fatal line logged
  SCRIPTS/world-select.txt            exit 0, the selections in the game window
and the "autotest: " lines of each equal GOLDEN/<script> (times masked).
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import os
import sys

from dumps_e2e import masked, resort_game, resort_run, run
from harness_e2e import golden

FAILURES = []
NAMES = ["spawn-building", "remove-building", "set-cash", "set-hour", "spawn-guests", "zoom", "camera",
         "spawn-builder", "spawn-staff", "spawn-performer", "remove-staff", "remove-builder", "world-darken",
         "queue-blocks", "staff-list", "staff-direct", "staff-direct-object", "staff-demolish-target",
         "staff-sack", "staff-setvar", "building-setvar", "staff-gettext", "object-select", "force-pause",
         "lounger-stale-seat"]
FATAL = "FatalError: A script set unrecognized building variable \"NO_SUCH\""


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def script_run(args, fixture, name, code):
    game = resort_game(args, fixture, name)
    got, lines = run(args, game, os.path.join(args.scripts, name + ".txt"))
    check(got == code, "%s: exit code %d, not %d: %r" % (name, got, code, lines[-4:]))
    lines = masked(lines)
    check(lines == golden(args, name + ".txt", lines), "%s: the lines differ from the golden: %r" % (name, lines))
    return game, lines


def main():
    args, fixture = resort_run()

    _, lines = script_run(args, fixture, "world-commands", 0)
    check(not [l for l in lines if l.startswith("autotest: FAILED")], "world-commands: a FAILED line")

    _, lines = script_run(args, fixture, "world-commands-hostile", 6)
    refusals = ["autotest: FAILED %s requires settled gameplay (await gameplay)" % n for n in NAMES]
    check(lines[1:26] == refusals, "hostile: the 25 refusals before the boot: %r" % lines[1:26])
    after = lines[28:lines.index("autotest: completed")] if "autotest: completed" in lines else []
    check(after and all(l.startswith("autotest: FAILED") for l in after[:-1]) and after[-1].startswith(
        "autotest: summary passed=0 "), "hostile: only FAILED lines after the boot: %r" % after[-3:])

    game, _ = script_run(args, fixture, "setvar-fatal", 5)
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as log:
        check(any(line.rstrip("\n").endswith(FATAL) for line in log), "setvar-fatal: the building's fatal line")

    script_run(args, fixture, "world-select", 0)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
