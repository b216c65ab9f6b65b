"""What the bot and chaos e2e cases share: the failure list and check, and
runs of the real program headless in fresh copies of the bots' s6 game
directory that tests/fixtures/headless_game.py writes."""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


class GameRuns:
    """`mask` lists (pattern, replacement) pairs applied to every "tdm-sim: "
    line, so times and rates do not reach the comparisons."""

    def __init__(self, args, mask):
        self.args = args
        self.mask = mask
        self.game = os.path.join(args.work, "game")
        subprocess.run([sys.executable, os.path.join(HERE, "..", "fixtures", "headless_game.py"),
                        "--pack", args.pack, self.game], check=True)

    def copy(self, name, hostile=None):
        """A fresh copy of the game directory; of the hostile files only `hostile`."""
        game = os.path.join(self.args.work, name)
        shutil.rmtree(game, ignore_errors=True)
        shutil.copytree(self.game, game, symlinks=True, ignore=shutil.ignore_patterns("hostile"))
        if hostile:
            os.makedirs(os.path.join(game, "hostile"))
            shutil.copyfile(os.path.join(self.game, hostile), os.path.join(game, hostile))
        return game

    def run_in(self, game, file, program=None, env_extra=None):
        """Runs `file` (relative to the game directory `game`): the exit code,
        the masked "tdm-sim: " lines and the file's path."""
        env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
        env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(self.args.work, "tmp")})
        env.update(env_extra or {})
        path = os.path.join(game, file)
        result = subprocess.run([program or self.args.program[0], "--game-dir", game, "--headless", path], cwd=game,
                                env=env, capture_output=True, timeout=1800)
        lines = []
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            if line.startswith("tdm-sim: "):
                line = line[len("tdm-sim: "):]
                for pattern, text in self.mask:
                    line = pattern.sub(text, line)
                lines.append(line)
        return result.returncode, lines, path


def main(runner, cases):
    """The cases' command line (--program EXE ..., --pack, --work, --golden,
    --only NAME): a fresh work folder, each case (name, function of the
    runner) that --only leaves, and the exit code: 0 when every check passed."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", action="append", required=True)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--golden", required=True)
    parser.add_argument("--only", default="")
    args = parser.parse_args()
    args.program = [os.path.abspath(p) for p in args.program if os.path.exists(p)]
    args.pack = os.path.abspath(args.pack)
    args.work = os.path.abspath(args.work)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    r = runner(args)
    for name, case in cases:
        if not args.only or args.only == name:
            case(r)
    print("%d failure(s)" % len(FAILURES))
    return 1 if FAILURES else 0
