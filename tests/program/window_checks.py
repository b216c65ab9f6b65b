"""What the window tests of the real program share: the failure list and
check, the game's log lines, the game run on a scripted game directory, the
game window found, focused, pointed at and clicked by xdotool and captured by
ImageMagick, a picture compare at 3% fuzz, and polling with a deadline."""
import os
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


def start_scripted_game(program, pack, fixtures, work, variant, script_text):
    """Tidemoor on a fresh game directory (work/game, game_pack.py's
    variant of the pack) running the script text, in the X window
    (SDL_AUDIO_DRIVER=dummy, no movie, no settings saved); (process, game
    directory). Its standard error is piped."""
    game = os.path.join(work, "game")
    os.makedirs(game)
    subprocess.run([sys.executable, os.path.join(fixtures, "game_pack.py"), pack, game, variant], check=True)
    script = os.path.join(work, "script.txt")
    with open(script, "w") as handle:
        handle.write(script_text)
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_VIDEODRIVER": "x11", "SDL_AUDIO_DRIVER": "dummy", "TDM_PLAYMOVIE": "0",
                "TMPDIR": os.path.join(work, "tmp")})
    os.makedirs(env["TMPDIR"])
    process = subprocess.Popen([program, "--game-dir", game, "--no-settings", "--script", script], cwd=game,
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return process, game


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


def poll(condition, deadline):
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.25)
    return None
