#!/usr/bin/env python3
"""The real Tidemoor running test scripts (run under xvfb-run).

Usage: harness_e2e.py --program EXE --fixtures DIR --golden DIR --pack DIR --work DIR
       [--update-golden]

On a copy of the imported pack, hidden, with SDL's dummy audio driver:
  a passing script exits 0 and its "autotest: " lines equal GOLDEN/pass.txt
  (the work folder written as <work>); a failed expectation exits 6; the
  hostile script logs its located lines (GOLDEN/hostile.txt) and exits 6; a
  script list in a windowed run, a missing script and (headless) an empty
  list stop the start-up with 4 and their lines.
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import argparse
import os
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


def run(args, name, script, headless=False):
    game = os.path.join(args.work, name)
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(args.work, "tmp")})
    mode = ["--headless", script] if headless else ["--hidden", "--script", script]
    result = subprocess.run([args.program, "--game-dir", game] + mode, cwd=game, env=env,
                            capture_output=True, text=True, timeout=60)
    return result.returncode, autotest_lines(game, args.work)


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
