"""What the window tests of the real program share: the failure list and
check, the game's log lines, the game started on a copy of the imported pack
(GameRun) or on a scripted game directory and ended again, the game window
found, focused, pointed at, clicked and given keys by xdotool and captured by
ImageMagick, a picture compare at 3% fuzz, the colours of the strip under the
map, and polling with a deadline."""
import argparse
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
    return condition


def log_messages(game):
    path = os.path.join(game, "tidemoor.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n").split("] ", 1)[-1] for line in log]


def window_arguments():
    """The window tests' command line: --program, --pack, --golden (the
    main-menu golden picture) and --work (made absolute)."""
    parser = argparse.ArgumentParser()
    for option in ("--program", "--pack", "--golden", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    return args


def window_environment(work):
    """The caller's environment without the program's TDM_ variables, for the
    X window: SDL_AUDIO_DRIVER=dummy, no movie, the pointer not confined,
    temporary files under WORK/tmp (made here)."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_VIDEODRIVER": "x11", "SDL_VIDEO_DRIVER": "x11", "SDL_AUDIO_DRIVER": "dummy",
                "TDM_PLAYMOVIE": "0", "TDM_CONFINEMOUSE": "0", "TMPDIR": os.path.join(work, "tmp")})
    os.makedirs(env["TMPDIR"], exist_ok=True)
    return env


def fresh_game(pack, work):
    """WORK emptied and the game directory WORK/game made, with a copy of the
    pack as packs/base; the game directory."""
    shutil.rmtree(work, ignore_errors=True)
    game = os.path.join(work, "game")
    shutil.copytree(pack, os.path.join(game, "packs", "base"))
    return game


class GameRun:
    """`Tidemoor --game-dir GAME --no-settings` in the X window, in its own
    process group (the launcher's host ends with it), its output in
    WORK/output.txt. As a context manager it ends the group on leaving and,
    when a check failed, prints the log's last lines."""

    def __init__(self, program, game, work):
        self.game = game
        self.output_path = os.path.join(work, "output.txt")
        self._output = open(self.output_path, "w")
        self.process = subprocess.Popen([program, "--game-dir", game, "--no-settings"], cwd=game,
                                        env=window_environment(work), stdout=self._output,
                                        stderr=subprocess.STDOUT, start_new_session=True)

    def wait(self, timeout):
        """The exit code, or None when the program still runs after TIMEOUT s."""
        try:
            return self.process.wait(timeout=max(1.0, timeout))
        except subprocess.TimeoutExpired:
            return None

    def output(self):
        self._output.flush()
        with open(self.output_path, errors="replace") as text:
            return text.read()

    def stop(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        self._output.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()
        if FAILURES:
            print("\n".join(log_messages(self.game)[-30:]))
        return False


def start_scripted_game(program, pack, fixtures, work, variant, script_text):
    """Tidemoor on a fresh game directory (work/game, game_pack.py's
    variant of the pack) running the script text, in the X window
    (window_environment, no settings saved); (process, game directory). Its
    standard error is piped."""
    game = os.path.join(work, "game")
    os.makedirs(game)
    subprocess.run([sys.executable, os.path.join(fixtures, "game_pack.py"), pack, game, variant], check=True)
    script = os.path.join(work, "script.txt")
    with open(script, "w") as handle:
        handle.write(script_text)
    process = subprocess.Popen([program, "--game-dir", game, "--no-settings", "--script", script], cwd=game,
                               env=window_environment(work), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True)
    return process, game


def finish_scripted_game(process, timeout):
    """Waits for the scripted game's end (killing it after TIMEOUT s); its
    exit code and standard error."""
    try:
        _, errors = process.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        _, errors = process.communicate()
    return process.returncode, errors


def game_window():
    found = subprocess.run(["xdotool", "search", "--name", "^Lidoria$"], capture_output=True, text=True)
    windows = found.stdout.split()
    return windows[0] if len(windows) == 1 else None


def focus(window):
    # No window manager gives the window the focus, which the game's input wants.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)


def move(window, point, settle=0.3):
    focus(window)
    subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1])], check=True)
    time.sleep(settle)


def key(window, name, hold=0.2):
    focus(window)
    subprocess.run(["xdotool", "keydown", name], check=True)
    time.sleep(hold)
    subprocess.run(["xdotool", "keyup", name], check=True)
    time.sleep(0.2)


def click(window, point, settle=0.2):
    move(window, point)
    subprocess.run(["xdotool", "mousedown", "1"], check=True)
    time.sleep(0.2)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)
    time.sleep(settle)


def capture(window, path):
    return subprocess.run(["import", "-window", window, path], capture_output=True).returncode == 0


def differing_pixels(first, second, region=None):
    """compare's AE count at 3% fuzz (over the region's crop of both when
    given), or None when it cannot compare."""
    if region is not None:
        left, top, right, bottom = region
        crop = "%dx%d+%d+%d" % (right - left, bottom - top, left, top)
        cropped = []
        for path in (first, second):
            out = path + ".crop.png"
            subprocess.run(["convert", path, "-crop", crop, "+repage", out], capture_output=True)
            cropped.append(out)
        first, second = cropped
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "3%", first, second, "null:"],
                            capture_output=True, text=True)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        return None


# The strip the 800 x 600 screen leaves under the map view's 512 rows.
SCREEN = (800, 600)
MAP_BOTTOM = 512


def strip_colours(path):
    """The distinct colours of the strip under the map in a capture (as
    ImageMagick's histogram lines)."""
    crop = "%dx%d+0+%d" % (SCREEN[0], SCREEN[1] - MAP_BOTTOM, MAP_BOTTOM)
    result = subprocess.run(["convert", path, "-crop", crop, "+repage", "-format", "%c", "histogram:info:-"],
                            capture_output=True, text=True)
    return [line.strip() for line in result.stdout.splitlines() if line.strip()]


def poll(condition, deadline):
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.25)
    return None
