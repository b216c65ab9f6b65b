#!/usr/bin/env python3
"""The real Tidemoor in headless bot runs on the game directory of
tests/fixtures/headless_game.py (scenario 6 of the imported pack), each run
in its own copy, SDL's dummy audio driver.

Usage: bot_case.py --program EXE [--program EXE ...] --pack DIR --work DIR
                   --golden DIR

With every program: build-tree-s1 places the one available type, which the
queue applies, the yard's builders raise it and the scenario ends won (PASS,
0); its end line (ms and ticks-per-s masked, the hash kept) is the same for
all of them.
With the first: wait.bot ends "outcome=lost" PASS 0; running.bot
"outcome=running" FAILED 6; the colon-less plan exits 5 after the boot line;
each hostile run file prints one FAILED line and exits 5; TDM_BOT_TYPES
prints the catalogue lines of tests/golden/headless/bot_types_s6.txt
(TDM_UPDATE_GOLDEN=1 rewrites it); with TDM_BOT_OPINIONS a guest block
follows each sample line that has guests.
Exits 0 when every check passed.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "fixtures"))
import headless_game  # noqa: E402
import headless_runs  # noqa: E402
from headless_runs import FAILURES, GameRuns, check  # noqa: E402

MASK = [(re.compile(r"\bms=[0-9.]+"), "ms=<t>"), (re.compile(r"ticks-per-s=[0-9]+"), "ticks-per-s=<t>")]


class Runner(GameRuns):
    def __init__(self, args):
        super().__init__(args, MASK)

    def run(self, name, file, program=None, env_extra=None):
        """Runs `file` (relative to the game directory) in a fresh copy of it."""
        game = self.copy(name, file if file.startswith("hostile/") else None)
        return self.run_in(game, file, program, env_extra)


def end_line(lines):
    ends = [l for l in lines if l.startswith("end ticks=")]
    return ends[-1] if ends else ""


def build_tree(r):
    """The bot places the one available type beside the builders' yard (the
    centre of what stands) and the queue applies it; the yard's two builders
    walk to their work points and finish the site, so the scenario ends won
    on day 0, long before the loss at day 2, 17:00: PASS, 0. The end line,
    hash included, is the same in every program."""
    ends = []
    for i, program in enumerate(r.args.program):
        code, lines, _ = r.run("build_tree_%d" % i, "build-tree-s1.bot", program)
        end = end_line(lines)
        check(lines[:1] == ["bot build-tree-s1 start s6 seed=7 fixed-dt=0.05 max-ticks=%d expect=won"
                            % headless_game.MAX_TICKS], "build-tree: start line %s" % lines[:1])
        commands = [l for l in lines if l.startswith("@")]
        check(commands == ["@0 set-game-speed level=2", "@0 place-building key=bar1 x=40 y=49 dir=0"],
              "build-tree: commands %s" % commands)
        check(code == 0 and end.startswith("end ticks=") and " outcome=won day=0 " in end and
              " commands=2 applied=2 rejected=0 " in end and lines[-1:] == ["PASS"],
              "build-tree %s: %d %s" % (program, code, lines[-3:]))
        ends.append(end)
    check(len(ends) == len(r.args.program) and len(set(ends)) == 1,
          "build-tree: the end lines differ between the programs: %s" % ends)


def outcomes(r):
    code, lines, _ = r.run("wait", "wait.bot")
    check(code == 0 and " outcome=lost " in end_line(lines) and lines[-1:] == ["PASS"],
          "wait: %d %s" % (code, lines[-3:]))
    check("@0 set-game-speed level=2" in lines, "wait: the speed command")
    check(any(l.startswith("leavers unhappy=") for l in lines), "wait: the leavers line")
    samples = [l for l in lines if l.startswith("sample tick=")]
    hours = [tuple(re.search(r"day=(-?\d+) hour=(-?\d+)", l).groups()) for l in samples]
    check(len(hours) > 20 and len(set(hours)) == len(hours), "wait: one sample per game hour (%d)" % len(hours))

    code, lines, _ = r.run("running", "running.bot", env_extra={"TDM_BOT_OPINIONS": "1"})
    end = end_line(lines)
    check(code == 6 and end.startswith("end ticks=2000 outcome=running ") and lines[-1:] == ["FAILED"],
          "running: %d %s" % (code, lines[-3:]))
    progress = [l for l in lines if l.startswith("progress ticks=")]
    check(len(progress) == 1 and progress[0].startswith("progress ticks=0 "), "running: progress %s" % progress)
    # With TDM_BOT_OPINIONS a guest block follows each sample taken with guests.
    for i, line in enumerate(lines):
        if line.startswith("sample tick=") and int(re.search(r" guests=(\d+)", line).group(1)) > 0:
            check(i + 1 < len(lines) and lines[i + 1].startswith("states"), "opinions: block after %s" % line)
            block = lines[i + 1:i + 12]
            check(any(l.startswith("opinions beauty=") for l in block), "opinions: the opinions line")

    code, lines, path = r.run("colon", "colon.bot")
    boot = [i for i, l in enumerate(lines) if l.startswith("boot frames=")]
    failed = [l for l in lines if l.startswith("FAILED")]
    check(code == 5 and len(boot) == 1 and len(failed) == 1 and
          failed[0] == "FAILED bot plan %s: line 2: expected '<name>: <words>'" % (path[:-len(".bot")] + ".plan") and
          lines.index(failed[0]) > boot[0], "colon plan: %d %s" % (code, lines))

    for name, expected in headless_game.HOSTILE_LINES.items():
        code, lines, path = r.run("hostile_" + name, "hostile/%s.bot" % name)
        check(code == 5 and lines == [expected % path], "hostile %s: %d %s" % (name, code, lines))


def catalogue(r):
    code, lines, _ = r.run("types", "running.bot", env_extra={"TDM_BOT_TYPES": "1"})
    listing = [l for l in lines if l.split(" ", 1)[0] in ("type", "capacity", "scenery")]
    boot = [i for i, l in enumerate(lines) if l.startswith("boot frames=")]
    check(boot and lines.index(listing[0]) == boot[0] + 1 if listing else False, "types: right after the boot line")
    golden = os.path.join(r.args.golden, "bot_types_s6.txt")
    text = "".join(l + "\n" for l in listing)
    if os.environ.get("TDM_UPDATE_GOLDEN") == "1":
        with open(golden, "w", newline="\n") as f:
            f.write(text)
    with open(golden) as f:
        check(f.read() == text, "types: the listing differs from %s" % golden)
    check(any(l.startswith("type ") for l in listing) and any(l.startswith("scenery ") for l in listing),
          "types: types and scenery listed")


if __name__ == "__main__":
    sys.exit(headless_runs.main(Runner, (("outcomes", outcomes), ("catalogue", catalogue), ("build_tree", build_tree))))
