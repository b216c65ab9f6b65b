#!/usr/bin/env python3
"""Runs the example commands of the README and docs/ on a fresh `make run`
tree and checks that each prints what the text shows and exits as it says.

Usage: doc_commands_e2e.py --source DIR --build DIR --work DIR

The examples are the ```console blocks of README.md and docs/*.md. In a
block a line "$ <command>" starts a command (a trailing backslash joins the
next line); the lines after it show its output (standard output and
standard error together), and the last of them is "(exit code N)". A shown
line of just "..." stands for any number of output lines, a "..." inside a
line for any text; every other line must equal the output line it stands
for, so the shown output is the whole output.

WORK is emptied and becomes what a fresh clone holds after `make run`: its
build/release/apps is the release build's, and scripts/run.sh writes
build/release/run into it. The commands then run in document order (README
first) from WORK, as a reader runs them from the clone, without the
caller's TDM_* variables. Exits 0 when every check passed, 1 after printing
the failed ones.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys

FAILURES = []
EXIT_LINE = re.compile(r"\(exit code (\d+)\)$")
# What the README must show, so that its examples cannot quietly go away.
README_MUST_RUN = [r"Tidemoor --help$", r"--headless \S+\.replay", r"--headless \S+\.bot", r"--headless \S+\.chaos",
                   r"--script \S+", r"tdm-play --help$", r"tdm-play \S+ 0 5400$"]


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)
    return condition


def console_blocks(path):
    """The ```console blocks of a Markdown file, each a list of lines."""
    blocks, block = [], None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if block is None:
                if line.strip() == "```console":
                    block = []
            elif line.strip() == "```":
                blocks.append(block)
                block = None
            else:
                block.append(line)
    check(block is None, "%s: a console block is not closed" % path)
    return blocks


def examples(path):
    """(command, shown output lines, exit code) of every command in the file."""
    found = []
    for block in console_blocks(path):
        i = 0
        if block and not block[0].startswith("$ "):
            check(False, "%s: a console block starts without a command: %r" % (path, block[0]))
        while i < len(block):
            command = block[i][2:]
            while command.endswith("\\") and i + 1 < len(block):
                i += 1
                command = command[:-1] + "\n" + block[i]
            i += 1
            shown = []
            while i < len(block) and not block[i].startswith("$ "):
                shown.append(block[i])
                i += 1
            exit_line = EXIT_LINE.match(shown[-1]) if shown else None
            if check(exit_line is not None, "%s: %s: the shown output does not end with (exit code N)" % (path, command)):
                found.append((command, shown[:-1], int(exit_line.group(1))))
    return found


def line_pattern(shown):
    return re.compile(".*".join(re.escape(piece) for piece in shown.split("...")) + "$")


def matches(shown, output):
    """Whether the output lines are what the shown lines describe."""
    memo = {}

    def at(i, j):
        if (i, j) not in memo:
            if i == len(shown):
                memo[(i, j)] = j == len(output)
            elif shown[i] == "...":
                memo[(i, j)] = any(at(i + 1, k) for k in range(j, len(output) + 1))
            else:
                memo[(i, j)] = j < len(output) and line_pattern(shown[i]).match(output[j]) is not None and at(i + 1, j + 1)
        return memo[(i, j)]

    return at(0, 0)


def clean_environment():
    return {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}


def make_run_tree(args):
    release = os.path.join(args.work, "build", "release")
    os.makedirs(release)
    os.symlink(os.path.join(args.build, "apps"), os.path.join(release, "apps"))
    env = clean_environment()
    env["TDM_BUILD_DIR"] = release
    with open(os.path.join(args.work, "make-run.txt"), "w") as log:
        code = subprocess.run(["bash", os.path.join(args.source, "scripts", "run.sh")], cwd=args.source, env=env,
                              stdout=log, stderr=subprocess.STDOUT, timeout=900).returncode
    return check(code == 0, "scripts/run.sh exited with %d (see %s/make-run.txt)" % (code, args.work))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    args.source, args.build, args.work = (os.path.abspath(p) for p in (args.source, args.build, args.work))
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)

    readme = os.path.join(args.source, "README.md")
    files = [readme] + sorted(glob.glob(os.path.join(args.source, "docs", "**", "*.md"), recursive=True))
    runs = [(path, example) for path in files for example in examples(path)]
    readme_commands = [command for path, (command, _, _) in runs if path == readme]
    for wanted in README_MUST_RUN:
        check(any(re.search(wanted, command) for command in readme_commands),
              "README.md shows no command matching %r" % wanted)

    if make_run_tree(args):
        for path, (command, shown, code) in runs:
            result = subprocess.run(["bash", "-c", command], cwd=args.work, env=clean_environment(),
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
            output = result.stdout.decode("utf-8", "replace").splitlines()
            where = "%s: %s" % (os.path.relpath(path, args.source), command)
            check(result.returncode == code, "%s: exit code %d, the text says %d" % (where, result.returncode, code))
            check(matches(shown, output), "%s: the output is not what the text shows:\n  shown:\n    %s\n  printed:\n"
                  "    %s" % (where, "\n    ".join(shown), "\n    ".join(output)))
    print("%d example commands in %d files" % (len(runs), len(files)))
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
