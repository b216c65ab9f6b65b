#!/usr/bin/env python3
"""End-to-end checks of the real Tidemoor: its command line, the launcher that
restarts it as the standalone host, and the host's judgement of its start-up.

Usage: startup_e2e.py GROUP --tidemoor EXE --importer EXE --fixtures DIR
                      --fallback DIR --work DIR

GROUP is one of:
  command-line  refused command lines: exit 1, the exclusion line or the
                exact usage text, and no host started (no log written)
  startup       on game directories from tests/fixtures/startup_cases.py: the
                imported pack starts (ready line, exit line, the log's banner,
                pid, config and "init done" lines); an invalid TDM_PACK gives
                start-up result 8 and exit 4; a missing feedback vocabulary 4;
                an "init done" logged by an earlier run does not count; a
                relative game directory, game arguments, --no-wait and a host
                started directly
  headless      --headless with a replay file reaches the headless platform
                main and ends with 5

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from process_entry import EXCLUSION, USAGE  # noqa: E402  (the command line's texts)

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def usage(fallback):
    return USAGE.replace("{fallback}", fallback)


def clean_environment(extra=None):
    """The caller's environment without the variables the program reads."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env["SDL_VIDEODRIVER"] = "dummy"
    env["SDL_AUDIO_DRIVER"] = "dummy"
    env.update(extra or {})
    return env


def run(args, words, env_extra=None, cwd=None, timeout=120):
    result = subprocess.run([args.tidemoor] + words, capture_output=True, env=clean_environment(env_extra),
                            cwd=cwd or args.work, timeout=timeout)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


def read_log(game):
    path = os.path.join(game, "tidemoor.log")
    if not os.path.exists(path):
        return ""
    with open(path, encoding="utf-8", errors="replace") as log:
        return log.read()


def group_command_line(args):
    empty = os.path.join(args.work, "empty-game")
    os.makedirs(empty)
    cases = [
        (["--game-dir", empty, "--script", "a.txt", "--headless", "b.replay"], EXCLUSION),
        (["--game-dir", empty, "--unknown"], usage(args.fallback)),
        (["--no-settings", "--game-dir"], usage(args.fallback)),
        (["save1.dat"], usage(args.fallback)),
        (["--standalone-host", "--game-dir", empty, "--max-fps"], usage(args.fallback)),
    ]
    for words, err in cases:
        code, out, actual = run(args, words)
        check((code, out, actual) == (1, "", err), "%s: %d %r %r" % (" ".join(words), code, out, actual))
    check(read_log(empty) == "", "a refused command line started a host")
    # Help: the usage on standard output, exit 0, no host, whatever else is given.
    for words in (["--help"], ["-h"], ["--game-dir", empty, "--no-settings", "--help"]):
        code, out, err = run(args, words)
        check((code, out, err) == (0, usage(args.fallback), ""), "%s: %d %r %r" % (" ".join(words), code, out, err))
    check(read_log(empty) == "", "--help started a host")
    # A game directory that is not there, or is a file, is named as such before anything starts.
    missing = os.path.join(args.work, "no-such-game")
    a_file = os.path.join(args.work, "a-file")
    with open(a_file, "w") as f:
        f.write("x")
    for directory, reason in ((missing, "no such folder (see --game-dir)"), (a_file, "it is not a folder")):
        code, out, err = run(args, ["--game-dir", directory, "--no-settings"])
        wanted = "error: no game directory %s: %s\n" % (directory, reason)
        check((code, out, err) == (1, "", wanted), "--game-dir %s: %d %r %r" % (directory, code, out, err))
    check(not os.path.exists(missing), "the missing game directory was made")


def startup_cases(args):
    cases = os.path.join(args.work, "cases")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "startup_cases.py"), "--importer", args.importer,
                    "--fixtures", args.fixtures, "--out", cases], check=True, timeout=900)
    return cases


def host_lines(out):
    return [line for line in out.splitlines() if line.startswith("standalone host")]


def expect_failed_startup(args, game, words, env_extra, result, what):
    code, out, err = run(args, ["--game-dir", game, "--no-settings", "--no-entry"] + words, env_extra)
    check(code == 4, "%s: exit %d, wanted 4 (%r %r)" % (what, code, out, err))
    check("standalone host: start-up returned %d\n" % result in out, "%s: start-up result: %r" % (what, out))
    check("ready" not in out, "%s: the host claimed to be ready" % what)
    check(out.endswith("standalone host exited with code 4 (0x00000004)\n"), "%s: exit line: %r" % (what, out))
    return out, err


def group_startup(args):
    cases = startup_cases(args)
    imported = os.path.join(cases, "imported")

    code, out, err = run(args, ["--game-dir", imported, "--no-settings", "--no-entry"])
    check(code == 0, "imported: exit %d (%r %r)" % (code, out, err))
    lines = host_lines(out)
    check(len(lines) >= 4 and lines[0] == "standalone host: start-up returned 0"
          and re.fullmatch(r"standalone host: log: \[[0-9:.]+\]\[ *[0-9]+\] init done", lines[-3] or "") is not None
          and lines[-2] == "standalone host: ready, game arguments [] (--no-entry)"
          and lines[-1] == "standalone host exited with code 0 (0x00000000)",
          "imported: host lines %r" % lines)
    # Before the log exists the host reports its old saves on standard error only.
    check(all(line.startswith("old saves: ") for line in err.splitlines()), "imported: standard error %r" % err)
    log = read_log(imported)
    check("==== Tidemoor started (built " in log, "imported: no banner in the log")
    check(re.search(r"\] pid [0-9]+, game directory %s/, host " % re.escape(imported), log) is not None,
          "imported: no pid line in the log")
    check("] config: Windowed=" in log, "imported: no config line in the log")
    check("] init done\n" in log, "imported: no init done in the log")
    check(os.path.exists(os.path.join(imported, "tidemoor.ini")), "imported: no default settings file")

    # The same start again: the earlier "init done" is in the log, the new one counts.
    code, out, err = run(args, ["--no-settings", "--no-entry", "--game-dir", "imported/", "--", "x", "y z"],
                         cwd=cases)
    check(code == 0, "relative game directory: exit %d (%r %r)" % (code, out, err))
    check("standalone host: ready, game arguments [ x \"y z\"] (--no-entry)\n" in out,
          "game arguments: %r" % out)
    check(len(re.findall(r"\] pid [0-9]+, game directory %s/, host " % re.escape(imported), read_log(imported)))
          == 2, "relative game directory: the host did not log the absolute directory")

    # A host started directly runs the host at once.
    code, out, err = run(args, ["--standalone-host", "--game-dir", imported, "--no-entry"])
    check(code == 0 and "standalone host: ready, game arguments [] (--no-entry)\n" in out
          and "exited with code" not in out, "direct host: %d %r %r" % (code, out, err))

    # Without waiting the launcher ends with 0 whatever the host does.
    code, out, err = run(args, ["--game-dir", os.path.join(cases, "no_feedback_vocabulary"), "--no-settings",
                                "--no-entry", "--no-wait"])
    check(code == 0 and "exited with code" not in out, "--no-wait: %d %r" % (code, out))

    out, err = expect_failed_startup(args, imported, [], {"TDM_PACK": "Bad!"}, 8, "invalid TDM_PACK")
    check("FatalError: pack: TDM_PACK \"Bad!\"" in read_log(imported), "invalid TDM_PACK: no pack line in the log")
    check("error: standalone host: no \"init done\" in %s/tidemoor.log\n" % imported in err,
          "invalid TDM_PACK: standard error %r" % err)

    vocabulary = os.path.join(cases, "no_feedback_vocabulary")
    expect_failed_startup(args, vocabulary, [], None, 4, "no feedback vocabulary")
    check("init done" not in read_log(vocabulary), "no feedback vocabulary: init done logged")

    old = os.path.join(cases, "old_init_done")
    out, err = expect_failed_startup(args, old, [], None, 4, "old init done")
    check("standalone host: log: [09:14:02.412][ 4711] init done" not in out, "old init done: the old line was read")
    check("error: standalone host: no \"init done\" in %s/tidemoor.log\n" % old in err,
          "old init done: standard error %r" % err)

    no_pack = os.path.join(cases, "no_pack_json")
    expect_failed_startup(args, no_pack, [], {"TDM_PACK": "base"}, 8, "no pack.json")


def group_headless(args):
    cases = startup_cases(args)
    imported = os.path.join(cases, "imported")
    replay = os.path.join(args.work, "a.replay")
    code, out, err = run(args, ["--game-dir", imported, "--headless", replay])
    check(code == 5, "headless replay: exit %d (%r %r)" % (code, out, err))
    check(out.endswith("standalone host exited with code 5 (0x00000005)\n"), "headless replay: %r" % out)
    check("platform-main: C++ WinMain in headless mode (no window)" in read_log(imported),
          "headless replay: the headless platform main was not logged")


GROUPS = {"command-line": group_command_line, "startup": group_startup, "headless": group_headless}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=sorted(GROUPS))
    parser.add_argument("--tidemoor", required=True)
    parser.add_argument("--importer", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--fallback", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    args.tidemoor = os.path.abspath(args.tidemoor)
    args.importer = os.path.abspath(args.importer)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    GROUPS[args.group](args)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
