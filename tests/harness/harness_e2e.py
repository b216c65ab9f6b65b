#!/usr/bin/env python3
"""The real Tidemoor running test scripts (run under xvfb-run).

Usage: harness_e2e.py --program EXE --fixtures DIR --golden DIR --pack DIR --work DIR
       [--update-golden]

On a copy of the imported pack, hidden, with SDL's dummy audio driver:
  a passing script exits 0 and its "autotest: " lines equal GOLDEN/pass.txt
  (the work folder written as <work>); a failed expectation exits 6; the
  hostile script logs its located lines (GOLDEN/hostile.txt) and exits 6; a
  script list in a windowed run, a missing script and (headless) an empty
  list stop the start-up with 4 and their lines. The game-time script (seed,
  fixed step, boot, await, step) exits 0 twice with the same lines, which
  equal GOLDEN/time.txt with their times masked; its hostile lines and an
  unknown await operator abort the run (exit 5).
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def autotest_lines(game, work):
    path = os.path.join(game, "tidemoor.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as log:
        messages = [line.rstrip("\n").split("] ", 1)[-1] for line in log]
    return [m.replace(work, "<work>") for m in messages if m.startswith("autotest: ")]


def run(args, name, script, headless=False, remove=()):
    """Runs the program on a copy of the pack, without the pack files named in `remove`."""
    game = os.path.join(args.work, name)
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    for relative in remove:
        os.remove(os.path.join(game, "packs", "base", relative))
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(args.work, "tmp")})
    mode = ["--headless", script] if headless else ["--hidden", "--script", script]
    result = subprocess.run([args.program, "--game-dir", game] + mode, cwd=game, env=env,
                            capture_output=True, text=True, timeout=60)
    return result.returncode, autotest_lines(game, args.work)


TIMES = [(re.compile(r"\bms=[0-9.]+"), "ms=<t>"), (re.compile(r"steps-per-s=[0-9]+"), "steps-per-s=<t>"),
         (re.compile(r"met after [0-9]+ ms"), "met after <t> ms"),
         (re.compile(r"(on-frame|update|render|world-hash)=[0-9.]+"), r"\1=<t>")]


def masked(lines, times=TIMES):
    """The lines with their wall-clock times (the patterns of `times`) masked."""
    out = []
    for line in lines:
        for pattern, replacement in times:
            line = pattern.sub(replacement, line)
        out.append(line)
    return out


def golden(args, name, lines):
    path = os.path.join(args.golden, name)
    if args.update_golden:
        with open(path, "w") as out:
            out.write("\n".join(lines) + "\n")
    with open(path) as f:
        return f.read().splitlines()


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--fixtures", "--golden", "--pack", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--update-golden", action="store_true")
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    args.program = os.path.abspath(args.program)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    scripts = os.path.join(args.work, "scripts")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "harness_scripts.py"), scripts], check=True)

    code, lines = run(args, "pass", os.path.join(scripts, "pass.txt"))
    check(code == 0, "a passing script exits 0, not %d: %r" % (code, lines[-5:]))
    check(lines == golden(args, "pass.txt", lines), "the passing script's lines: %r" % lines)

    code, lines = run(args, "fail", os.path.join(scripts, "fail.txt"))
    check(code == 6, "a failed expectation exits 6, not %d" % code)
    check("autotest: FAILED count (oczekiwano 3, jest 4)" in lines, "the failed line: %r" % lines)

    code, lines = run(args, "hostile", os.path.join(scripts, "hostile.txt"))
    check(code == 6, "the hostile script exits 6, not %d" % code)
    check(lines == golden(args, "hostile.txt", lines), "the hostile script's lines: %r" % lines)

    runs = []
    for name in ("time1", "time2"):
        code, lines = run(args, name, os.path.join(scripts, "time.txt"))
        check(code == 0, "%s: the game-time script exits 0, not %d: %r" % (name, code, lines[-8:]))
        runs.append(masked(lines))
    check(runs[0] == runs[1], "two runs of the game-time script log the same lines: %r / %r" % tuple(runs))
    check(runs[0] == golden(args, "time.txt", runs[0]), "the game-time script's lines: %r" % runs[0])

    code, lines = run(args, "time_hostile", os.path.join(scripts, "time_hostile.txt"))
    check(code == 5, "the hostile time script aborts with 5, not %d" % code)
    for line in ["autotest: FAILED step: count '1000001' is above 1000000 (time_hostile.txt line 1)",
                 "autotest: FAILED step: count '99999999999999999999' is above 1000000 (time_hostile.txt line 2)",
                 "autotest: FAILED step 0 0.0166667 (needs a game state and positive count/dt)",
                 "autotest: FAILED step 5 0 (needs a game state and positive count/dt)",
                 "autotest: FAILED next-state (needs a game and one state index 0..6)",
                 "autotest: FAILED speed-level (needs a world and one argument)",
                 "autotest: FAILED seed (needs one number)",
                 "autotest: FAILED await: timeout '3600001' is above 3600000 ms (time_hostile.txt line 8)",
                 "autotest: aborted summary passed=0 failed=8"]:
        check(line in lines, "time_hostile: %r in %r" % (line, lines))
    check("autotest: never reached " not in lines, "time_hostile stops at the await: %r" % lines)

    # A fatal error while the world loads ends the game with its code; the
    # shutdown that runs while the process exits still logs through the
    # script's log watch, which must outlive it.
    code, lines = run(args, "broken_map", os.path.join(scripts, "time.txt"),
                      remove=[os.path.join("maps", "scenario1", "color.png")])
    check(code == 5, "a map without its colour image ends the game with 5, not %d: %r" % (code, lines[-4:]))

    code, lines = run(args, "await_unknown", os.path.join(scripts, "await_unknown.txt"))
    check(code == 5, "an unknown await operator aborts with 5, not %d" % code)
    check("autotest: FAILED await p (unrecognized condition)" in lines, "await_unknown: %r" % lines)
    check("autotest: never reached " not in lines, "await_unknown stops at the await: %r" % lines)

    for name, script, headless, line in [
            ("list", "two.list", False,
             "autotest: a script list runs only headless (--headless <work>/scripts/two.list)"),
            ("missing", "absent.txt", False, "autotest: cannot open script <work>/scripts/absent.txt"),
            ("empty", "empty.list", True, "autotest: script list <work>/scripts/empty.list names no script")]:
        code, lines = run(args, name, os.path.join(scripts, script), headless)
        check(code == 4, "%s: start-up fails with 4, not %d" % (name, code))
        check(line in lines, "%s: %r in %r" % (name, line, lines))

    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
