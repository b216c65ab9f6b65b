#!/usr/bin/env python3
"""End-to-end checks of the real Tidemoor standalone host.

Usage: host_e2e.py GROUP --program EXE --golden DIR --work DIR [--pack DIR]

GROUP is one of:
  lock       with the instance lock of the game directory held by another
             process, a windowed host logs "platform-main: WinMain quits
             (another instance holds the lock)" and exits 0; a headless host
             prints "tdm-sim: FAILED another instance holds the lock" and
             exits 5
  long-path  a program whose path is longer than 260 characters logs its
             whole path in the "pid %lu, game directory %s, host %s" line
  headless   on the imported pack, a headless host given a replay file that
             does not exist logs "platform-main: C++ WinMain in headless mode
             (no window)", its runner's one FAILED line, and exits 5
  window     (on an X display, under xvfb-run) on the imported pack the host
             opens "Lidoria" and presents frames; a second host logs the lock
             line and exits 0, a headless one exits 5; SIGTERM to the first
             host's logged pid ends it with "platform-main: WinMain returned
             0", "process exit" and exit code 0

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import argparse
import fcntl
import os
import shutil
import signal
import subprocess
import sys
import time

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


def make_imported_game_directory(args, name):
    """A game directory whose pack is a copy of the imported fixture pack."""
    game = os.path.join(args.work, name)
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    return game


def host_environment(args, extra, display=False):
    env = {key: value for key, value in os.environ.items() if not key.startswith("TDM_")}
    env["TMPDIR"] = os.path.join(args.work, "tmp")
    if not display:
        env["TDM_MAXFPS"] = "0"
        env["SDL_VIDEO_DRIVER"] = "offscreen"
    env.update(extra)
    return env


def run_host(args, program, game, extra=None, timeout=60, display=False):
    return subprocess.run([program, "--standalone-host", "--game-dir", game], cwd=game,
                          env=host_environment(args, extra or {}, display), capture_output=True, text=True,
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


def group_headless(args):
    os.makedirs(os.path.join(args.work, "tmp"))
    game = make_imported_game_directory(args, "game")
    host = run_host(args, args.program, game, {"TDM_HEADLESS": "a.replay"}, timeout=120)
    check(host.returncode == 5, "a headless host without its replay file exits 5, not %d (%s)"
          % (host.returncode, host.stderr.strip()[-500:]))
    messages = log_messages(game)
    check("init done" in messages, "the headless start-up succeeds")
    check("platform-main: C++ WinMain in headless mode (no window)" in messages,
          "the headless branch logs its line")
    failed = [m for m in messages if "FAILED" in m]
    check(failed == ["tdm-sim: FAILED cannot read the replay file a.replay"],
          "only the runner's line for the missing replay: %r" % failed)
    check("platform-main: WinMain returned 5" in messages, "WinMain returns the runner's 5")
    check(messages[-1] == "process exit", "the log ends with the exit list's line")


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.2)
    return predicate()


def group_window(args):
    os.makedirs(os.path.join(args.work, "tmp"))
    game = make_imported_game_directory(args, "game")
    log = os.path.join(game, "tidemoor.log")
    first = subprocess.Popen([args.program, "--standalone-host", "--game-dir", game], cwd=game,
                             env=host_environment(args, {}, display=True), stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    try:
        def presenting():
            return os.path.exists(log) and any(m.startswith("sdl presenter: texture 800x600")
                                               for m in log_messages(game))
        check(wait_for(presenting, 120), "the first host presents a frame: %r" % log_messages(game)[-5:]
              if os.path.exists(log) else "no log")
        messages = log_messages(game)
        check("sdl window: SDL created the game window (800x600 client, class 'Lidoria')" in messages,
              "the host opens the Lidoria window")
        check(any(m.startswith("platform-main: entering the message loop") for m in messages),
              "the host enters the frame loop")
        pids = [m.split(",", 1)[0][4:] for m in messages if m.startswith("pid ")]
        check(pids == [str(first.pid)], "the log names the host's pid: %r" % pids)

        second = run_host(args, args.program, game, display=True)
        check(second.returncode == 0, "a second windowed host exits 0, not %d" % second.returncode)
        check("platform-main: WinMain quits (another instance holds the lock)" in log_messages(game),
              "the second host logs the lock line")
        headless = run_host(args, args.program, game, {"TDM_HEADLESS": "a.replay"}, display=True)
        check(headless.returncode == 5, "a second headless host exits 5, not %d" % headless.returncode)
        check("tdm-sim: FAILED another instance holds the lock\n" in headless.stdout,
              "the headless host prints the lock line")
        check(first.poll() is None, "the first host still runs")

        os.kill(int(pids[0]) if pids else first.pid, signal.SIGTERM)
        out, err = first.communicate(timeout=60)
        check(first.returncode == 0, "SIGTERM ends the host with 0, not %s (%s)" % (first.returncode, err[-500:]))
        tail = log_messages(game)
        returned = [i for i, m in enumerate(tail) if m == "platform-main: WinMain returned 0"]
        ended = tail[returned[-1]:] if returned else []
        check(ended and ended[-1] == "process exit", "WinMain returned 0, then the process exit line: %r"
              % tail[-6:])
    finally:
        if first.poll() is None:
            first.kill()
            first.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=["lock", "long-path", "headless", "window"])
    parser.add_argument("--program", required=True)
    parser.add_argument("--golden", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--pack")
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    {"lock": group_lock, "long-path": group_long_path, "headless": group_headless,
     "window": group_window}[args.group](args)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
