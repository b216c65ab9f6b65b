#!/usr/bin/env python3
"""The real Tidemoor in headless chaos runs on the game directory of
tests/fixtures/headless_game.py (scenario 6 of the imported pack), each run
in its own copy, SDL's dummy audio driver.

Usage: chaos_case.py --program EXE [--program EXE ...] --pack DIR --work DIR
                     --golden DIR

With every program: smoke.chaos ends "rejected-changed=0 reload=none" and
PASS (0), with the same end line (times masked) in all of them; its
findings file is the header and one line per FINDING line, equals
tests/golden/headless/smoke-findings.tsv (TDM_UPDATE_GOLDEN=1 rewrites it)
and holds no invariant finding; its replay replays headless with every
checkpoint a match.
With the first: a second smoke run writes the same replay; cmds.chaos's
replay holds cmds.replay's commands at their ticks (those below max-ticks);
each hostile chaos file prints one FAILED line and exits 5; a file in place
of testlogs/chaos ends FAILED (6).
With every program, on the tricky resort (tests/fixtures/tricky_resort.py):
each tricky probe passes with its findings equal to
tests/golden/headless/tricky-<kind>.tsv.
save.chaos (with every program) and its seeds 8 and 9 end "reload=match" and
PASS.
Exits 0 when every check passed.
"""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "fixtures"))
import headless_game  # noqa: E402
import tricky_resort  # noqa: E402
import headless_runs  # noqa: E402
from headless_runs import FAILURES, GameRuns, check  # noqa: E402

MASK = [(re.compile(r"\b(hash-ms|ms)=[0-9.]+"), r"\1=<t>"), (re.compile(r"ticks-per-s=[0-9]+"), "ticks-per-s=<t>")]
# The findings of the soft checks that are no world invariant.
LEDGER = ("cash-ledger ", "cash-ledger-reset ")


class Runner(GameRuns):
    def __init__(self, args):
        super().__init__(args, MASK)

    def run(self, game, file, program=None):
        """Runs `file` (relative to the game directory `game`)."""
        return self.run_in(game, file, program)


def read(path, mode="r"):
    with open(path, mode) as f:
        return f.read()


def replay_commands(text):
    return [l for l in text.splitlines() if l.startswith("@") and " hash " not in l]


def smoke(r):
    ends = []
    for i, program in enumerate(r.args.program):
        game = r.copy("smoke_%d" % i)
        code, lines, _ = r.run(game, "smoke.chaos", program)
        end = [l for l in lines if l.startswith("end ticks=")]
        check(lines[:1] == ["chaos start s6 seed=7 fixed-dt=0.05 max-ticks=3000 save-at=none commands=random"],
              "smoke: start line %s" % lines[:1])
        check(code == 0 and len(end) == 1 and end[0].startswith("end ticks=3000 ") and
              " rejected-changed=0 reload=none " in end[0] and " replay=testlogs/chaos/smoke.replay " in end[0] and
              lines[-1:] == ["PASS"], "smoke %s: %d %s" % (program, code, lines[-3:]))
        commands = int(re.search(r" commands=(\d+)", end[0]).group(1)) if end else 0
        rejected = int(re.search(r" rejected=(\d+)", end[0]).group(1)) if end else 0
        checked = int(re.search(r" rejected-checked=(\d+)", end[0]).group(1)) if end else 0
        check(commands >= 300 and rejected > 0 and checked > 0,
              "smoke: the bot's commands are issued, some rejected and checked: %s" % end)
        ends.append(end[0] if end else "")
        # The findings file: the header and a line per printed finding.
        findings = [l[len("FINDING @"):].split(" ", 1) for l in lines if l.startswith("FINDING @")]
        text = read(os.path.join(game, "testlogs", "chaos", "smoke-findings.tsv"), "rb").decode("utf-8")
        check(text == "tick\tfinding\n" + "".join("%s\t%s\n" % (t, f) for t, f in findings),
              "smoke: the findings file holds the printed findings")
        soft = [l for l in lines if l.startswith("soft samples=")]
        check(soft == ["soft samples=13 findings=%d file=testlogs/chaos/smoke-findings.tsv" % len(findings)],
              "smoke: soft line %s" % soft)
        invariants = [f for _, f in findings if not f.startswith(LEDGER)]
        check(not invariants, "smoke: invariant findings %s" % invariants)
        golden = os.path.join(r.args.golden, "smoke-findings.tsv")
        if i == 0 and os.environ.get("TDM_UPDATE_GOLDEN") == "1":
            with open(golden, "w", newline="\n") as f:
                f.write(text)
        check(read(golden) == text, "smoke: the findings differ from %s" % golden)
        # The replay replays headless, every checkpoint a match.
        replay = os.path.join("testlogs", "chaos", "smoke.replay")
        code, lines, _ = r.run(game, replay, program)
        matches = [l for l in lines if re.match(r"@\d+ hash=.* expected=", l)]
        check(code == 0 and len(matches) == 13 and all(l.endswith(" match") for l in matches) and
              lines[-1:] == ["PASS"], "smoke replay %s: %d %s" % (program, code, lines[-3:]))
        if i == 0:
            first = read(os.path.join(game, replay), "rb")
            again = r.copy("smoke_again")
            code, _, _ = r.run(again, "smoke.chaos", program)
            check(code == 0 and read(os.path.join(again, replay), "rb") == first,
                  "smoke: a second run writes the same replay")
            check(len(replay_commands(first.decode("utf-8"))) == commands, "smoke: the replay holds every command")
    check(len(ends) == len(r.args.program) and len(set(ends)) == 1,
          "smoke: the end lines differ between the programs: %s" % ends)


def commands(r):
    game = r.copy("cmds")
    code, lines, _ = r.run(game, "cmds.chaos")
    check(code == 0 and lines[-1:] == ["PASS"] and
          lines[:1] == ["chaos start s6 seed=7 fixed-dt=0.05 max-ticks=%d save-at=none commands=cmds.replay"
                        % headless_game.CMDS_TICKS], "cmds: %d %s %s" % (code, lines[:1], lines[-3:]))
    recorded = replay_commands(read(os.path.join(game, "testlogs", "chaos", "cmds.replay")))
    wanted = ["@%d %s" % c for c in headless_game.CMDS_COMMANDS if c[0] < headless_game.CMDS_TICKS]
    check(recorded == wanted, "cmds: the recorded commands %s" % recorded)


# What each probe's findings hold, in this order, on the tricky resort.
TRICKY_STAGES = {
    "scenery-sale": ["tricky-scenery-sale stage=burst ", "tricky-scenery-sale stage=delayed ",
                     "tricky-scenery-sale stage=empty-tile "],
    "accommodation-asleep": ["tricky-accommodation stage=start ", "tricky-accommodation stage=block-demolished-asleep ",
                             "tricky-accommodation stage=block-demolished-away ",
                             "tricky-accommodation stage=hotel-closed-asleep ",
                             "tricky-accommodation stage=next-morning "],
    "accommodation-away": ["tricky-accommodation stage=start ", "tricky-accommodation stage=block-demolished-away ",
                           "tricky-accommodation stage=block-demolished-asleep ",
                           "tricky-accommodation stage=hotel-closed-away ", "tricky-accommodation stage=next-morning "],
    "construction": ["tricky-construction stage=rejected ", "tricky-construction stage=placed ",
                     "tricky-construction stage=demolish-under-construction ", "tricky-construction stage=finished ",
                     "tricky-construction stage=all-finished ",
                     "tricky-construction unlock %s tree=%s " % tricky_resort.LOCKED,
                     "tricky-construction stage=unlocked-placed "],
}


def in_order(findings, prefixes):
    """Whether each prefix starts a finding after the one of the prefix before."""
    at = 0
    for prefix in prefixes:
        while at < len(findings) and not findings[at].startswith(prefix):
            at += 1
        if at == len(findings):
            return False
        at += 1
    return True


def tricky(r):
    """Each tricky probe plays instead of the chaos bot on the tricky resort
    (tricky_resort.py), with every program: the run passes; its findings file
    is the header and a line per printed finding, holds the probe's steps
    (TRICKY_STAGES) and no skip, and equals
    tests/golden/headless/tricky-<kind>.tsv (TDM_UPDATE_GOLDEN=1 rewrites
    it)."""
    resort = os.path.join(r.args.work, "tricky_game")
    subprocess.run([sys.executable, os.path.join(HERE, "..", "fixtures", "tricky_resort.py"), "--pack", r.args.pack,
                    resort], check=True)
    for kind in tricky_resort.TRICKY_KINDS:
        for i, program in enumerate(r.args.program):
            game = os.path.join(r.args.work, "tricky_%s_%d" % (kind, i))
            shutil.rmtree(game, ignore_errors=True)
            shutil.copytree(resort, game, symlinks=True)
            code, lines, _ = r.run(game, "tricky-%s.chaos" % kind, program)
            check(code == 0 and lines[-1:] == ["PASS"] and not [l for l in lines if l.startswith("FAILED")] and
                  lines[:1] == ["chaos start s6 seed=7 fixed-dt=0.05 max-ticks=%d save-at=none commands=%s"
                                % (tricky_resort.TRICKY_TICKS, kind)],
                  "tricky %s %s: %d %s" % (kind, program, code, lines[:1] + lines[-3:]))
            printed = [l[len("FINDING @"):].split(" ", 1) for l in lines if l.startswith("FINDING @")]
            name = "tricky-%s-findings.tsv" % kind
            text = read(os.path.join(game, "testlogs", "chaos", name), "rb").decode("utf-8")
            check(text == "tick\tfinding\n" + "".join("%s\t%s\n" % (t, f) for t, f in printed),
                  "tricky %s: the findings file holds the printed findings" % kind)
            probe = [f for _, f in printed if f.startswith("tricky-")]
            check(in_order(probe, TRICKY_STAGES[kind]) and not [f for f in probe if " skipped=" in f],
                  "tricky %s: the probe's findings %s" % (kind, probe))
            golden = os.path.join(r.args.golden, "tricky-%s.tsv" % kind)
            if i == 0 and os.environ.get("TDM_UPDATE_GOLDEN") == "1":
                with open(golden, "w", newline="\n") as f:
                    f.write(text)
            check(os.path.exists(golden) and read(golden) == text,
                  "tricky %s %s: the findings differ from %s" % (kind, program, golden))


def save(r):
    """save.chaos saves at tick 1000 and, at the end, reloads the save and
    replays the ticks after it: every checkpoint matches the run's, with each
    seed, and with every program for the first."""
    for seed in headless_game.SAVE_SEEDS:
        for i, program in enumerate(r.args.program if seed == headless_game.SAVE_SEEDS[0] else r.args.program[:1]):
            file = headless_game.save_chaos_name(seed)
            game = r.copy("save_%d_%d" % (seed, i))
            headless_game.copy_loading_screens(game)
            code, lines, _ = r.run(game, file, program)
            end = [l for l in lines if l.startswith("end ticks=")]
            check(lines[:1] == ["chaos start s6 seed=%d fixed-dt=0.05 max-ticks=3000 save-at=1000 commands=random"
                                % seed] and code == 0 and len(end) == 1 and end[0].startswith("end ticks=3000 ") and
                  " reload=match " in end[0] and lines[-1:] == ["PASS"] and
                  not [l for l in lines if l.startswith("FAILED")],
                  "save %s %s: %d %s" % (file, program, code, lines[-3:]))
            stem = os.path.splitext(file)[0]
            check(os.path.getsize(os.path.join(game, "testlogs", "chaos", stem + ".tdm.save")) > 0,
                  "save %s: the save is kept" % file)
    # Without the loading screens (an installation that never had them) the
    # reload stops at the picture, naming the pack file and the import step.
    game = r.copy("save_no_loading_screens")
    for picture in ("loading_1.png", "loading_2.png"):
        path = os.path.join(game, "packs", "base", "images", "screens", picture)
        if os.path.exists(path):
            os.remove(path)
    code, lines, _ = r.run(game, "save.chaos")
    fatal = [l for l in lines if l.startswith("FAILED fatal-error ")]
    wanted = re.compile(r"FAILED fatal-error Cannot load packs/base/images/screens/loading_([12])\.png: the pack has no "
                        r"such file\. The import's images step writes it from the installation's "
                        r"data/screens/loading_\1\.tga; import from an installation that holds that file$")
    check(code == 5 and len(fatal) == 1 and wanted.match(fatal[0]) is not None,
          "save without loading screens: %d %s" % (code, lines[-3:]))


def hostile(r):
    for name, expected in headless_game.HOSTILE_CHAOS_LINES.items():
        file = "hostile/%s.chaos" % name
        game = r.copy("hostile_" + name, file)
        code, lines, path = r.run(game, file)
        expected = expected % path if "%s" in expected else expected
        check(code == 5 and lines == [expected], "hostile %s: %d %s" % (name, code, lines))
        check(not os.path.exists(os.path.join(game, "testlogs", "chaos")), "hostile %s: nothing written" % name)
    game = r.copy("blocked")
    os.makedirs(os.path.join(game, "testlogs"))
    with open(os.path.join(game, "testlogs", "chaos"), "w") as f:
        f.write("in the way\n")
    code, lines, _ = r.run(game, "cmds.chaos")
    failed = [l for l in lines if l.startswith("FAILED cannot write ")]
    check(code == 6 and lines[-1:] == ["FAILED"] and
          failed[:1] == ["FAILED cannot write testlogs/chaos/cmds-findings.tsv"] and
          "FAILED cannot write testlogs/chaos/cmds.replay" in failed, "blocked: %d %s" % (code, lines[-4:]))


if __name__ == "__main__":
    sys.exit(headless_runs.main(Runner, (("hostile", hostile), ("commands", commands), ("smoke", smoke),
                                         ("tricky", tricky), ("save", save))))
