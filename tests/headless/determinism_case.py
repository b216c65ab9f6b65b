#!/usr/bin/env python3
"""One replay in every build of the program given: the same "@t hash=" lines
and TDM_HEADLESS_DUMP files in all, every checkpoint "match" against the
golden replay, and each tick's dump hashing (in python) to its printed hash.

Usage: determinism_case.py --replay FILE --pack DIR --work DIR [--game-writer SCRIPT] PROGRAM...
Each program plays in a game directory of its own: a copy of the pack, or
with --game-writer the directory that `SCRIPT --pack DIR <game>` writes
(tests/fixtures/headless_game.py: the bots' resort, scenario 6). A program path that does not exist fails the case (the builds are made by
make test before it runs).
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import world_hash  # noqa: E402


def run(program, replay, pack, work, game_writer):
    game = os.path.join(work, "game")
    if game_writer:
        subprocess.run([sys.executable, game_writer, "--pack", pack, game], check=True, stdout=subprocess.DEVNULL)
    else:
        shutil.copytree(pack, os.path.join(game, "packs", "base"))
    dumps = os.path.join(work, "dumps")
    os.makedirs(dumps)
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": work, "TDM_HEADLESS_DUMP": dumps,
                "ASAN_OPTIONS": "detect_leaks=0"})
    result = subprocess.run([program, "--game-dir", game, "--headless", replay], cwd=game, env=env,
                            capture_output=True, timeout=600)
    lines = [l[len("tdm-sim: "):] for l in result.stdout.decode("utf-8", "replace").splitlines()
             if l.startswith("tdm-sim: ")]
    return result.returncode, lines, dumps


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", required=True)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--game-writer")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    failures = []
    results = []
    for index, program in enumerate(args.programs):
        if not os.path.exists(program):
            failures.append("%s: missing" % program)
            continue
        code, lines, dumps = run(program, os.path.abspath(args.replay), args.pack,
                                 os.path.join(args.work, str(index)), args.game_writer)
        hashes = [l.split(" expected=")[0] for l in lines if l.startswith("@")]
        matches = [l for l in lines if l.startswith("@") and " expected=" in l]
        if code != 0 or not matches or any(not l.endswith(" match") for l in matches):
            failures.append("%s: exit %d %s" % (program, code, lines))
        for line in hashes:
            tick, printed = line[1:].split(" hash=")
            with open(os.path.join(dumps, "tick-%s.tsv" % tick), encoding="latin-1", newline="") as f:
                if world_hash.hash_dump_text(f.read()) != printed.split()[0]:
                    failures.append("%s: tick-%s.tsv does not hash to %s" % (program, tick, printed))
        results.append((program, hashes, dumps))
        print("%s: %d hashed ticks, exit %d" % (program, len(hashes), code))
    for program, hashes, dumps in results[1:]:
        first_program, first_hashes, first_dumps = results[0]
        if hashes != first_hashes:
            failures.append("%s and %s print other hashes" % (program, first_program))
        names = sorted(os.listdir(first_dumps))
        if sorted(os.listdir(dumps)) != names or any(
                not filecmp.cmp(os.path.join(dumps, n), os.path.join(first_dumps, n), shallow=False) for n in names):
            failures.append("%s and %s write other dumps" % (program, first_program))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
