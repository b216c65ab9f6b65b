#!/usr/bin/env python3
"""End-to-end checks of the real Tidemoor standalone host.

Usage: host_e2e.py GROUP --program EXE --golden DIR --work DIR

GROUP is one of:
  lock       with the instance lock of the game directory held by another
             process, a windowed host logs "platform-main: WinMain quits
             (another instance holds the lock)" and exits 0; a headless host
             prints "tdm-sim: FAILED another instance holds the lock" and
             exits 5
  long-path  a program whose path is longer than 260 characters logs its
             whole path in the "pid %lu, game directory %s, host %s" line

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import argparse
import fcntl
import os
import shutil
import subprocess
import sys

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def lock_file_name(game_directory):
    """The lock file's name: FNV-1a over the directory's UTF-16 units, ASCII
    capitals folded and '/' taken as '\\'."""
    h = 0x811C9DC5
    units = game_directory.encode("utf-16-le")
    for i in range(0, len(units), 2):
        c = units[i] | (units[i + 1] << 8)
        if 65 <= c <= 90:
            c += 32
        elif c == 47:
            c = 92
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    return "Tidemoor-%08x.lock" % h


def make_game_directory(args, name):
    """A game directory whose pack holds the feedback vocabulary only."""
    game = os.path.join(args.work, name)
    scripts = os.path.join(game, "packs", "base", "scripts")
    os.makedirs(scripts)
    with open(os.path.join(game, "packs", "base", "pack.json"), "w") as out:
        out.write("{}")
    shutil.copyfile(os.path.join(args.golden, "feedback_vocabulary.json"),
                    os.path.join(scripts, "feedback_vocabulary.json"))
    return game


def host_environment(args, extra):
    env = {key: value for key, value in os.environ.items() if not key.startswith("TDM_")}
    env["TMPDIR"] = os.path.join(args.work, "tmp")
    env["TDM_MAXFPS"] = "0"
    env["SDL_VIDEO_DRIVER"] = "offscreen"
    env.update(extra)
    return env


def run_host(args, program, game, extra=None, timeout=60):
    return subprocess.run([program, "--standalone-host", "--game-dir", game], cwd=game,
                          env=host_environment(args, extra or {}), capture_output=True, text=True,
                          timeout=timeout)


def log_messages(game):
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n").split("] ", 1)[-1] for line in log]


def group_lock(args):
    os.makedirs(os.path.join(args.work, "tmp"))
    game = make_game_directory(args, "game")
    lock_path = os.path.join(args.work, "tmp", lock_file_name(game + "/"))
    holder = os.open(lock_path, os.O_RDWR | os.O_CREAT, 0o600)
    fcntl.flock(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
    try:
        windowed = run_host(args, args.program, game)
        check(windowed.returncode == 0, "a windowed host with the lock held exits 0, not %d (%s)"
              % (windowed.returncode, windowed.stderr.strip()))
        messages = log_messages(game)
        check("platform-main: WinMain quits (another instance holds the lock)" in messages,
              "the windowed host logs that another instance holds the lock")
        check("platform-main: WinMain returned 0" in messages, "the windowed WinMain returns 0")
        check("tdm-sim: FAILED another instance holds the lock" not in windowed.stdout,
              "the windowed host prints no tdm-sim line")

        os.remove(os.path.join(game, "tidemoor.log"))
        headless = run_host(args, args.program, game, {"TDM_HEADLESS": "a.replay"})
        check(headless.returncode == 5, "a headless host with the lock held exits 5, not %d"
              % headless.returncode)
        check("tdm-sim: FAILED another instance holds the lock\n" in headless.stdout,
              "the headless host prints the lock line: %r" % headless.stdout)
        messages = log_messages(game)
        check("platform-main: WinMain returned 5" in messages, "the headless WinMain returns 5")
        check(messages[-1] == "process exit", "the log ends with the exit list's line")
    finally:
        os.close(holder)


def group_long_path(args):
    os.makedirs(os.path.join(args.work, "tmp"))
    game = make_game_directory(args, "game")
    deep = args.work
    while len(deep) < 300:
        deep = os.path.join(deep, "a-folder-with-a-long-name-for-the-program")
    os.makedirs(deep)
    program = os.path.join(deep, "Tidemoor")
    shutil.copy2(args.program, program)
    host = subprocess.run([program, "--standalone-host", "--game-dir", game, "--no-entry"], cwd=game,
                          env=host_environment(args, {}), capture_output=True, text=True, timeout=60)
    check(host.returncode == 0, "the host starts (%d: %s)" % (host.returncode, host.stderr.strip()))
    expected = "pid %s, game directory %s/, host %s" % ("{pid}", game, program)
    lines = [m for m in log_messages(game) if m.startswith("pid ")]
    check(len(lines) == 1 and lines[0].split(",", 1)[1] == expected.split(",", 1)[1],
          "the process line names the whole %d-character path: %r" % (len(program), lines))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=["lock", "long-path"])
    parser.add_argument("--program", required=True)
    parser.add_argument("--golden", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    {"lock": group_lock, "long-path": group_long_path}[args.group](args)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
