#!/usr/bin/env python3
"""The real Tidemoor in headless runs, each case in its own game directory
(the bots' s6 resort that tests/fixtures/headless_game.py writes from the
imported pack, SDL's dummy audio driver).

Usage: run_case.py --program EXE --pack DIR --work DIR --game-writer headless_game.py

Scripts: their "tdm-sim: " lines (ms masked) and exit codes for a quit, a
failed expectation, a refused command and a script without quit; the
world-hash commands' lines and snapshot files (deferred and periodic, same
and different, capital hex refused, TDM_WORLD_HASH_DIR, a folder that cannot
be made); a list of three whose second script is unreadable.
Replays of scenario 6: checkpoints taken from a first run match in a second
(every TDM_HEADLESS_DUMP file hashes, in python, to its printed hash); a
flipped hash digit is a MISMATCH with "sections=none", and with a section
changed too that section is named (6); an end-0 replay hashes one tick; each
hostile replay prints one FAILED line and exits 5. A headless run that finds
the instance lock held prints its FAILED line and exits 5.
Record and replay sessions: record.txt records 250 ticks with 4 checkpoints,
replay.txt passes, and the recorded file matches at every checkpoint as a
headless replay run; the same from a save start (record-save.txt); each
refusal script of the game writer logs its line.
Exits 0 when every check passed.
"""
import argparse
import fcntl
import os
import random
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
import headless_game  # noqa: E402
import world_hash  # noqa: E402

FAILURES = []
MS = re.compile(r"\bms=[0-9.]+")
RATE = re.compile(r"ticks-per-s=[0-9]+")


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


class Runner:
    def __init__(self, args):
        self.args = args
        self.count = 0

    def game(self, name):
        """A game directory of its own: the bots' s6 resort that
        tests/fixtures/headless_game.py writes from the imported pack."""
        game = os.path.join(self.args.work, name)
        subprocess.run([sys.executable, self.args.game_writer, "--pack", self.args.pack, game], check=True,
                       stdout=subprocess.DEVNULL)
        return game

    def run(self, name, write, env_extra=None, reuse=None):
        """`write(game)` writes the run file into the game directory (`reuse`, else a new
        one) and returns its path."""
        game = reuse or self.game(name)
        path = write(game)
        env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
        env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(self.args.work, "tmp")})
        env.update(env_extra or {})
        result = subprocess.run([self.args.program, "--game-dir", game, "--headless", path], cwd=game, env=env,
                                capture_output=True, timeout=120)
        out = result.stdout.decode("utf-8", "replace")
        lines = [RATE.sub("ticks-per-s=<t>", MS.sub("ms=<t>", line[len("tdm-sim: "):]))
                 for line in out.splitlines() if line.startswith("tdm-sim: ")]
        return result.returncode, lines, game


def file_writer(name, content):
    def write(game):
        path = os.path.join(game, name)
        headless_game.write(path, content)
        return path
    return write


def log_lines(game, prefix="autotest: "):
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as log:
        messages = [line.rstrip("\n").split("] ", 1)[-1] for line in log]
    return [m for m in messages if m.startswith(prefix)]


BOOT = "seed 1\nfixed-dt 0.02\nboot-gameplay scenario 6\nawait world-loaded 30000\n"


def scripts(r):
    cases = [
        ("quit", "log hello\nquit\n", 0, "completed=1", "PASS"),
        ("failed_expect", "expect state 5\nquit\n", 6, "failed=1 refused=0 completed=1", "FAILED"),
        ("refused", "log before\nclick 1 2\nquit\n",
         5, "end frames=0 renders=0 passed=0 failed=1 refused=1 completed=0", "FAILED"),
        ("no_quit", "log hello\n", 5, "completed=0", "FAILED"),
    ]
    for name, text, code, end_part, verdict in cases:
        got, lines, _ = r.run("script_" + name, file_writer(name + ".txt", text))
        check(got == code, "%s: exit %d, expected %d (%s)" % (name, got, code, lines))
        check(len(lines) == 3 and lines[0].startswith("script ") and lines[0].endswith(name + ".txt"),
              "%s: the script line (%s)" % (name, lines))
        check(len(lines) == 3 and end_part in lines[1] and lines[1].endswith("ms=<t> sdl-subsystems=0"),
              "%s: end line %s" % (name, lines[1:2]))
        check(lines[-1:] == [verdict], "%s: verdict %s" % (name, lines[-1:]))

    # The list: pass, unreadable, pass.
    def write_list(game):
        for script in ("one.txt", "three.txt"):
            with open(os.path.join(game, script), "w") as f:
                f.write("log fine\nquit\n")
        os.mkdir(os.path.join(game, "two.txt"))
        path = os.path.join(game, "three.list")
        with open(path, "w") as f:
            f.write("one.txt\ntwo.txt\nthree.txt\n")
        return path
    code, lines, _ = r.run("script_list", write_list)
    check(code == 5, "list: exit %d (%s)" % (code, lines))
    check(lines[-1:] == ["scripts=3 passed=2 failed=0 aborted=1 ms=<t>"], "list: summary %s" % lines[-1:])
    check(lines.count("PASS") == 2 and lines.count("FAILED") == 1, "list: verdicts %s" % lines)


def instance_lock(r):
    """A headless run that finds the instance lock held fails with 5, not 0."""
    code, lines, game = r.run("lock", file_writer("q.txt", "quit\n"))
    lock = [m for m in log_lines(game, "instance lock: '")][0].split("'")[1]
    with open(lock, "w") as held:
        fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
        code, lines, _ = r.run("lock", file_writer("e.replay", HEAD + "end 0\n"), reuse=game)
    check(code == 5 and lines == ["FAILED another instance holds the lock"], "lock: %d %s" % (code, lines))


def world_hash_scripts(r):
    text = ("world-hash every 5\n" + BOOT + "step 12\nworld-hash expect-same\nworld-hash expect-same\n"
            "step 1\nworld-hash expect-different\nworld-hash expect 0123456789ABCDEF\nquit\n")
    code, lines, game = r.run("hash_every", file_writer("hash.txt", text))
    check(code == 6, "world-hash: exit %d (%s)" % (code, lines))  # the first expect-same has no previous
    log = [m for m in log_lines(game) if "world-hash" in m]
    check(log[:1] == ["autotest: world-hash deferred due-steps=0 (state change in progress)"],
          "world-hash: deferred first (%s)" % log[:2])
    resumed = [m for m in log if m.startswith("autotest: world-hash resumed due-steps=0 delay-steps=")]
    check(len(resumed) == 1, "world-hash: one resume line (%s)" % log)
    taken = [m for m in log if m.startswith("autotest: world-hash schema=3 checkpoint=")]
    steps = [int(re.search(r"steps=(\d+)", m).group(1)) for m in taken]
    check(steps[1:3] == [5, 10], "world-hash: periodic steps %s" % steps)
    # The first expect-same follows the periodic checkpoint of step 10, two
    # steps earlier; the second follows it with no frame between.
    verdicts = [m.split(" previous=")[0] for m in log if " world-hash expect-" in m]
    check(verdicts == ["autotest: FAILED world-hash expect-same", "autotest: PASS world-hash expect-same",
                       "autotest: PASS world-hash expect-different"], "world-hash: verdicts %s" % verdicts)
    check("autotest: FAILED world-hash expect (needs 16 lowercase hex digits)" in log, "world-hash: capital hex")
    files = sorted(os.listdir(os.path.join(game, "world-hashes")))
    check(len(files) == len(taken), "world-hash: %d files for %d checkpoints" % (len(files), len(taken)))
    for m in taken:
        name = m.split("file=")[1]
        with open(os.path.join(game, "world-hashes", name), encoding="latin-1", newline="") as f:
            check(world_hash.hash_dump_text(f.read()) == m.split("hash=")[1].split()[0],
                  "world-hash: %s hashes to its line" % name)

    # Given in settled gameplay: a checkpoint at once (step 0), then every 5 steps.
    code, lines, game = r.run("hash_settled", file_writer("s.txt", BOOT + "world-hash every 5\nstep 11\nquit\n"))
    taken = [m for m in log_lines(game) if m.startswith("autotest: world-hash schema=3 checkpoint=")]
    steps = [int(re.search(r"steps=(\d+)", m).group(1)) for m in taken]
    check(code == 0 and steps == [0, 5, 10], "world-hash: settled every 5 took steps %s (%d)" % (steps, code))

    # The folder from the environment, and one that cannot be made.
    target = os.path.join(r.args.work, "hash_env_dir", "snapshots")
    code, lines, game = r.run("hash_env", file_writer("h.txt", BOOT + "world-hash\nquit\n"),
                              {"TDM_WORLD_HASH_DIR": target})
    check(code == 0 and os.listdir(target) == ["checkpoint-0.tsv"], "world-hash: TDM_WORLD_HASH_DIR (%s)" % lines)
    blocker = os.path.join(r.args.work, "hash_blocked_file")
    with open(blocker, "w") as f:
        f.write("x")
    code, lines, game = r.run("hash_blocked", file_writer("h.txt", BOOT + "world-hash\nquit\n"),
                              {"TDM_WORLD_HASH_DIR": os.path.join(blocker, "sub")})
    check("autotest: FAILED world-hash (cannot create snapshot directory)" in log_lines(game),
          "world-hash: an uncreatable folder")

    # A snapshot that cannot be written (a folder in its place) uses up its number.
    def write_blocked_snapshot(game):
        os.makedirs(os.path.join(game, "world-hashes", "checkpoint-0.tsv"))
        return file_writer("h.txt", BOOT + "world-hash\nworld-hash\nquit\n")(game)
    code, lines, game = r.run("hash_unwritable", write_blocked_snapshot)
    log = [m for m in log_lines(game) if "world-hash" in m]
    check(log[:1] == ["autotest: FAILED world-hash (cannot write snapshot)"] and len(log) == 2 and
          log[1].startswith("autotest: world-hash schema=3 checkpoint=1 ") and log[1].endswith(" file=checkpoint-1.tsv"),
          "world-hash: an unwritable snapshot (%s)" % log)


HEAD = "TDM-replay 1\nstart scenario s6\nseed 1\nfixed-dt 0.02\nhash-schema 3\n"
TICKS = (0, 500, 1000)


def replay_text(points, commands=((5, "resume-game"), (5, "set-game-speed level=2"), (0, "dozer x=3 y=3"))):
    entries = []
    for tick in sorted(set(TICKS) | {t for t, _ in commands}):
        if tick in points:
            entries.append("@%d hash %s" % (tick, points[tick]))
        entries += ["@%d %s" % (t, c) for t, c in sorted(commands, key=lambda e: e[0]) if t == tick]
    return HEAD + "\n".join(entries) + "\nend 1000\n"


def replays(r):
    zero = {t: "0" * 16 for t in TICKS}
    code, lines, _ = r.run("replay_record", file_writer("r.replay", replay_text(zero)))
    check(code == 6, "record: exit %d" % code)
    hashes, sections = {}, {}
    for line in lines:
        m = re.match(r"@(\d+) hash=([0-9a-f]{16}) ", line)
        if m:
            hashes[int(m.group(1))] = m.group(2)
        m = re.match(r"@(\d+) sections=unrecognized actual=(.*)$", line)
        if m:
            sections[int(m.group(1))] = m.group(2)
    check(sorted(hashes) == list(TICKS), "record: hashed ticks %s" % sorted(hashes))
    if sorted(hashes) != list(TICKS) or sorted(sections) != list(TICKS):
        return
    good = {t: "%s %s" % (hashes[t], sections[t]) for t in TICKS}
    dumps = os.path.join(r.args.work, "replay_dumps")
    os.makedirs(dumps)
    code, lines, _ = r.run("replay_match", file_writer("r.replay", replay_text(good)), {"TDM_HEADLESS_DUMP": dumps})
    check(code == 0 and lines[-1:] == ["PASS"], "match: exit %d %s" % (code, lines[-2:]))
    check(sum(1 for l in lines if l.endswith(" match")) == 3, "match: three matches")
    check(any(l.startswith("end ticks=1000 hash=%s checkpoints=3 mismatches=0 applied=" % hashes[1000])
              for l in lines), "match: end line")
    for tick in TICKS:
        with open(os.path.join(dumps, "tick-%d.tsv" % tick), encoding="latin-1", newline="") as f:
            check(world_hash.hash_dump_text(f.read()) == hashes[tick], "match: tick-%d.tsv hashes to it" % tick)

    flipped = dict(good)
    digit = "1" if hashes[500][0] != "1" else "2"
    flipped[500] = digit + good[500][1:]
    code, lines, _ = r.run("replay_flip", file_writer("r.replay", replay_text(flipped)))
    check(code == 6 and "@500 sections=none" in lines and lines[-1] == "FAILED", "flip: %d %s" % (code, lines))
    parts = flipped[500].split()
    economy = [p for p in parts if p.startswith("economy=")][0]
    changed = economy.replace("=", "=0000000", 1)[:len("economy=") + 8] + economy[economy.index("/"):]
    flipped[500] = " ".join(changed if p == economy else p for p in parts)
    code, lines, _ = r.run("replay_section", file_writer("r.replay", replay_text(flipped)))
    check(code == 6 and "@500 sections=economy" in lines and
          any(l.startswith("@500 section economy expected=%s actual=" % changed.split("=")[1]) for l in lines),
          "section: %d %s" % (code, lines))

    code, lines, _ = r.run("replay_end0", file_writer("e.replay", HEAD + "end 0\n"))
    check(code == 0 and len(lines) == 5 and lines[3].startswith("end ticks=0 ") and " checkpoints=1 " in lines[3]
          and " applied=0 rejected=0 " in lines[3], "end 0: %d %s" % (code, lines))

    rng = random.Random(99)
    hostile = [
        ("truncated", replay_text(good).replace("end 1000\n", ""), "FAILED replay %s: line 12: missing 'end'"),
        ("version2", "TDM-replay 2\n", "FAILED replay %s: line 1: unsupported replay format version 2"),
        ("inf", HEAD.replace("0.02", "inf") + "end 0\n", "FAILED replay %s: line 4: expected 'fixed-dt"),
        ("schema2", HEAD.replace("hash-schema 3", "hash-schema 2") + "end 0\n",
         "FAILED hash-schema 2 (this build hashes schema 3)"),
        ("up", HEAD.replace("scenario s6", "save ../x") + "end 0\n", "FAILED start save ../x: not a relative path"),
        ("absolute", HEAD.replace("scenario s6", "save /etc/passwd") + "end 0\n",
         "FAILED start save /etc/passwd: not a relative path"),
        ("scenario0", HEAD.replace("s6", "s0") + "end 0\n", "FAILED start scenario s0: only"),
        ("missing_save", HEAD.replace("scenario s6", "save none.json") + "end 0\n",
         "FAILED start save none.json: no such file"),
        ("huge", headless_game.HUGE, "FAILED replay %s: larger than 64 MiB"),
        ("bytes", bytes(rng.randrange(256) for _ in range(4096)), "FAILED replay %s: line "),
    ]
    for name, content, expected in hostile:
        holder = {}

        def write(game, name=name, content=content):
            holder["path"] = file_writer(name + ".replay", content)(game)
            return holder["path"]
        code, lines, _ = r.run("hostile_" + name, write)
        want = expected % holder["path"] if "%s" in expected else expected
        failed = [l for l in lines if l.startswith("FAILED")]
        check(code == 5 and len(failed) == 1 and failed[0].startswith(want) and "PASS" not in lines,
              "hostile %s: %d %s" % (name, code, lines))
    code, lines, _ = r.run("hostile_nofile", lambda game: os.path.join(game, "nothing.replay"))
    check(code == 5 and len(lines) == 1 and lines[0].startswith("FAILED cannot read the replay file "),
          "no file: %d %s" % (code, lines))


def replay_from_save(r):
    """A replay that starts from a save: a save document a headless script
    wrote ("save-tdm") is queued and the replay runs on the loaded world; a
    document the loader refuses and a binary file the old-save converter
    cannot read end the run with 5 and the harness's own line."""
    code, lines, game = r.run("save_start", file_writer("save.txt", BOOT + "step 10\nsave-tdm start.tdm.save\nquit\n"))
    saved = [m for m in log_lines(game) if m.startswith("autotest: save-tdm start.tdm.save objects=")]
    check(code == 0 and len(saved) == 1 and os.path.isfile(os.path.join(game, "start.tdm.save")),
          "save start: the script's save: %d %s" % (code, saved))
    headless_game.copy_loading_screens(game)
    head = HEAD.replace("scenario s6", "save start.tdm.save")
    code, lines, _ = r.run("save_start", file_writer("s.replay", head + "end 5\n"), reuse=game)
    loaded = [m for m in log_lines(game) if m.startswith("autotest: load-tdm-save ")]
    check(code == 0 and lines[:1] == ["start save start.tdm.save seed=1 fixed-dt=0.02 end=5 commands=0 checkpoints=0"]
          and any(l.startswith("end ticks=5 ") for l in lines) and not [l for l in lines if "FAILED" in l],
          "save start: the replay: %d %s" % (code, lines))
    check(loaded == ["autotest: load-tdm-save start.tdm.save"], "save start: the load line %s" % loaded)
    for name, content, refusal, logged in (
            ("broken.json", b'\n {"format": "tdm.save", "version": 2}', "the tdm.save bridge refused it",
             "autotest: FAILED load-tdm-save broken.json: "),
            ("old.dat", b"\x00\x01not an old save", "cannot read it", "autotest: FAILED convert-save old.dat: ")):
        game = r.game("save_start_" + name.split(".")[1])
        file_writer(name, content)(game)
        code, lines, _ = r.run("save_start_" + name.split(".")[1],
                               file_writer("s.replay", HEAD.replace("scenario s6", "save " + name) + "end 0\n"),
                               reuse=game)
        failed = [l for l in lines if l.startswith("FAILED")]
        check(code == 5 and failed == ["FAILED start save %s: %s" % (name, refusal)],
              "save start %s: %d %s" % (name, code, lines))
        check(any(m.startswith(logged) for m in log_lines(game)), "save start %s: no line %r" % (name, logged))


def run_script(r, game, name):
    """Runs the script `name` of the game directory; its exit code, result
    lines and the "autotest: " lines it logged (the log is appended to)."""
    before = len(log_lines(game)) if os.path.isfile(os.path.join(game, "tidemoor.log")) else 0
    code, lines, _ = r.run("record", lambda g: os.path.join(g, name), reuse=game)
    return code, lines, log_lines(game)[before:]


def record_replay(r):
    """Scripts record a played game and replay it; the recorded file also
    runs headless with every checkpoint a match."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(r.args.game_writer)))
    import headless_game  # noqa: E402
    game = r.game("record")
    headless_game.copy_loading_screens(game)
    for script, replay, every, checkpoints in (("record.txt", "r.replay", 100, 4),
                                               ("record-save.txt", "rs.replay", 50, 6)):
        if script == "record-save.txt":
            code, lines, log = run_script(r, game, "save-start.txt")
            check(code == 0 and os.path.isfile(os.path.join(game, "start.tdm.save")), "save start: %d %s" % (code, lines))
        code, lines, log = run_script(r, game, script)
        path = os.path.join(game, replay)
        armed = [m for m in log if m.startswith("autotest: record armed ")]
        start = "start.tdm.save" if "save" in script else "6"
        check(armed == ["autotest: record armed start=%s seed=7 every=%d file=%s" % (start, every, path)],
              "%s: armed %s" % (script, armed))
        done = [m for m in log if re.match(r"autotest: record ticks=", m)]
        m = re.match(r"autotest: record ticks=250 commands=3 checkpoints=%d applied=(\d+) rejected=(\d+) file=(.*)$"
                     % checkpoints, done[0] if done else "")
        check(code == 0 and m is not None and int(m.group(1)) + int(m.group(2)) == 3 and int(m.group(2)) >= 1 and
              m.group(3) == path, "%s: %d %s %s" % (script, code, done, lines[-1:]))
        if not os.path.isfile(path):
            continue
        with open(path) as f:
            text = f.read()
        ticks = [int(t) for t in re.findall(r"^@(\d+) hash ", text, re.M)]
        check(ticks == sorted(set(range(0, 250, every)) | {250}) and text.endswith("end 250\n"),
              "%s: checkpoints %s" % (replay, ticks))
        code, lines, log = run_script(r, game, script.replace("record", "replay"))
        check(code == 0 and "autotest: PASS replay %s" % replay in log and
              not [m for m in log if "replay mismatch" in m or "FAILED" in m],
              "%s: replayed %d %s" % (replay, code, [m for m in log if " replay " in m]))
        code, lines, _ = r.run("record", lambda g, replay=replay: os.path.join(g, replay), reuse=game)
        check(code == 0 and sum(1 for l in lines if l.endswith(" match")) == checkpoints and lines[-1:] == ["PASS"],
              "%s: headless %d %s" % (replay, code, lines))

    for name, (_, expected) in sorted(headless_game.REFUSALS.items()):
        code, lines, log = run_script(r, game, os.path.join("refuse", name + ".txt"))
        failed = [m for m in log if m.startswith("autotest: FAILED record")]
        if "%d" in expected:
            pattern = re.escape(expected).replace("%d", r"\d+")
            got = len(failed) >= 1 and re.fullmatch(pattern, failed[0]) is not None
            # The recording failed, so `record end` finds none.
            got = got and failed[1:] == ["autotest: FAILED record end (no recording is running: it failed earlier)"]
        else:
            got = failed == [expected]
        check(got and code == 6, "refusal %s: %d %s" % (name, code, failed))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--game-writer", required=True)
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    r = Runner(args)
    for name, case in (("scripts", scripts), ("world_hash", world_hash_scripts), ("replays", replays),
                       ("lock", instance_lock), ("save_start", replay_from_save), ("record", record_replay)):
        if not args.only or args.only == name:
            case(r)
    print("%d failure(s)" % len(FAILURES))
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
