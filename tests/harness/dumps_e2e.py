#!/usr/bin/env python3
"""The world dumps in the real Tidemoor (run under xvfb-run), before any world.

Usage: dumps_e2e.py --program EXE --pack DIR --work DIR

On a copy of the imported pack, hidden, with SDL's dummy audio driver, a
script in the main menu asks for both dumps, once with an argument: each
command logs its one FAILED line, the run exits 6, and the older dump files
of the game directory stay byte for byte.
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import argparse
import os
import shutil
import subprocess
import sys

SCRIPT = "scripts-dump\nworldparams-dump\nworldparams-dump now\nscripts-dump again\nquit\n"
EXPECTED = [
    "autotest: FAILED scripts-dump needs settled gameplay and no arguments",
    "autotest: FAILED worldparams-dump needs a loaded world and no arguments",
    "autotest: FAILED worldparams-dump needs a loaded world and no arguments",
    "autotest: FAILED scripts-dump needs settled gameplay and no arguments",
    "autotest: summary passed=0 failed=4",
]
OLDER = {"worldparams-dump.json": b"{\"older\":1}", "scripts-dump.json": b"{\"older\":2}\n"}


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--pack", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    os.makedirs(os.path.join(work, "tmp"))
    for name, data in OLDER.items():
        with open(os.path.join(game, name), "wb") as f:
            f.write(data)
    script = os.path.join(work, "menu-dumps.txt")
    with open(script, "w") as f:
        f.write(SCRIPT)
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(work, "tmp")})
    result = subprocess.run([os.path.abspath(args.program), "--game-dir", game, "--hidden", "--script", script],
                            cwd=game, env=env, capture_output=True, text=True, timeout=60)
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as log:
        lines = [line.rstrip("\n").split("] ", 1)[-1] for line in log]
    lines = [line for line in lines if line.startswith("autotest: FAILED") or line.startswith("autotest: summary")]
    failures = []
    if result.returncode != 6:
        failures.append("exit code %d, not 6" % result.returncode)
    if lines != EXPECTED:
        failures.append("lines %r" % lines)
    for name, data in OLDER.items():
        with open(os.path.join(game, name), "rb") as f:
            if f.read() != data:
                failures.append(name + " changed")
    for failure in failures:
        print("FAILED: " + failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
