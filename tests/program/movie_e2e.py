#!/usr/bin/env python3
"""The real Tidemoor under a virtual X display: the intro movie, the game's
sound and the launcher's settings window.

Usage (under xvfb-run -a):
  movie_e2e.py GROUP --program TIDEMOOR --pack DIR --fixtures DIR --work DIR

Groups:
  movie     the intro movie (tests/fixtures/movies.py) as the pack's mod
            overlay movie: played complete on the disk audio driver's clock
            (sox hears 440 Hz for 2 s), silent on the wall clock, skipped by
            TDM_MOVIE_SKIP_MS=0, off with PlayMovie=0, refused as a playlist,
            ended by a quit; the frame loop follows (or not, after the quit)
  sound     the game's sound on the dummy driver, an unknown driver (silent,
            logged), and a headless host that probes nothing
  settings  the launcher's settings window: Escape ends the launcher with 0
            and starts no host; Return starts the host
Exits 0 when every check passed.
"""
import argparse
import json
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


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


def log_messages(game):
    path = os.path.join(game, "tidemoor.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n").split("] ", 1)[-1] for line in log]


def logged(game, prefix):
    return [m for m in log_messages(game) if m.startswith(prefix)]


def game_directory(args, name, play_movie=True, movie=None, sound=True):
    """A copy of the imported pack; the game parameters ask for the movie (or
    not) and for sound (or not: the game's own sound would reopen the disk
    driver's file), and the mod overlay holds `movie` (a file of the movie
    fixtures) as video/intro.mpg."""
    game = os.path.join(args.work, name)
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    path = os.path.join(game, "packs", "base", "rules", "game_parameters.json")
    with open(path) as source:
        document = json.load(source)
    document["parameters"]["play_movie"] = play_movie
    document["parameters"]["sound_enabled"] = sound
    with open(path, "w") as out:
        json.dump(document, out, indent=2)
    if movie:
        video = os.path.join(game, "mod", "video")
        os.makedirs(video)
        shutil.copyfile(os.path.join(args.movies, movie), os.path.join(video, "intro.mpg"))
        if movie.startswith("playlist"):
            shutil.copyfile(os.path.join(args.movies, "playlist", "segment.mpg"), os.path.join(video, "segment.mpg"))
    return game


def environment(args, extra):
    env = {key: value for key, value in os.environ.items() if not key.startswith("TDM_")}
    env.update({"TMPDIR": os.path.join(args.work, "tmp"), "SDL_AUDIO_DRIVER": "dummy", "TDM_MAXFPS": "30"})
    env.update(extra)
    return env


def start_host(args, game, extra):
    return subprocess.Popen([args.program, "--standalone-host", "--game-dir", game], cwd=game,
                            env=environment(args, extra), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def presenting(game):
    return any(m.startswith("sdl presenter: texture 800x600") for m in log_messages(game))


def stop(host, game, what):
    """SIGTERM to the pid the log names; the host must end with 0."""
    pids = [m.split(",", 1)[0][4:] for m in log_messages(game) if m.startswith("pid ")]
    if check(pids == [str(host.pid)], "%s: the log names the host's pid" % what):
        os.kill(host.pid, signal.SIGTERM)
    try:
        _, err = host.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        host.kill()
        _, err = host.communicate()
    check(host.returncode == 0, "%s: the host ends with 0, not %s (%s)" % (what, host.returncode, err[-300:]))


def play(args, name, movie, extra=None, play_movie=True, sound=True):
    """Starts a host, waits for its frames and ends it; the game directory."""
    game = game_directory(args, name, play_movie, movie, sound)
    host = start_host(args, game, extra or {})
    try:
        check(wait_for(lambda: presenting(game), 60), "%s: the frame loop presents after the movie: %r"
              % (name, log_messages(game)[-4:]))
        stop(host, game, name)
    finally:
        if host.poll() is None:
            host.kill()
            host.wait()
    check(not [m for m in log_messages(game) if "FAILED" in m], "%s: no FAILED line: %r"
          % (name, [m for m in log_messages(game) if "FAILED" in m]))
    return game


def sox_tone(raw):
    """sox's rough frequency and length of the left channel, silent ends trimmed."""
    out = subprocess.run(["sox", "-t", "f32", "-r", "44100", "-c", "2", raw, "-n", "remix", "1",
                          "silence", "1", "0.01", "1%", "reverse", "silence", "1", "0.01", "1%", "reverse", "stat"],
                         capture_output=True, text=True).stderr
    values = {}
    for line in out.splitlines():
        key, _, value = line.partition(":")
        values[" ".join(key.split())] = value.strip()
    return float(values.get("Rough frequency", "0")), float(values.get("Length (seconds)", "0"))


def group_movie(args):
    raw = os.path.join(args.work, "movie.raw")
    game = play(args, "complete", "sound.mpg", {"SDL_AUDIO_DRIVER": "disk", "SDL_AUDIO_DISK_OUTPUT_FILE": raw,
                                                "SDL_AUDIO_FORMAT": "F32", "SDL_AUDIO_FREQUENCY": "44100",
                                                "SDL_AUDIO_CHANNELS": "2"}, sound=False)
    finished = logged(game, "intro movie: finished")
    check(len(finished) == 1 and finished[0].startswith("intro movie: finished (complete), 50 frames in ")
          and finished[0].endswith("(audio clock)"), "the movie plays complete on the audio clock: %r" % finished)
    check(logged(game, "intro movie: audio 44100 Hz stereo via SDL stream (driver disk)") != [],
          "the movie's sound goes to the disk driver")
    frequency, seconds = sox_tone(raw)
    check(abs(frequency - 440) <= 10 and abs(seconds - 2.0) <= 0.1,
          "the disk output holds 440 Hz for 2 s: %g Hz, %g s" % (frequency, seconds))

    game = play(args, "silent", "silent.mpg")
    finished = logged(game, "intro movie: finished")
    check(len(finished) == 1 and "(complete), 50 frames" in finished[0] and finished[0].endswith("(wall clock)"),
          "a silent movie plays complete on the wall clock: %r" % finished)

    game = play(args, "skip", "sound.mpg", {"TDM_MOVIE_SKIP_MS": "0"})
    check(logged(game, "intro movie: injecting Escape after 0 ms (TDM_MOVIE_SKIP_MS)") != [],
          "TDM_MOVIE_SKIP_MS=0 injects Escape")
    check([m for m in logged(game, "intro movie: finished") if m.startswith("intro movie: finished (skipped by user)")]
          != [], "the injected Escape skips the movie: %r" % logged(game, "intro movie: finished"))

    game = play(args, "off", "sound.mpg", {"TDM_PLAYMOVIE": "0"})
    check(logged(game, "intro movie: skipped (PlayMovie=0)") != [] and not logged(game, "intro movie: finished")
          and not logged(game, "intro movie: audio"), "PlayMovie=0 opens nothing")

    game = play(args, "playlist", "playlist/intro.mpg")
    check(logged(game, "intro movie: cannot open mod/video/intro.mpg with FFmpeg, skipped") != [],
          "a playlist is refused: %r" % logged(game, "intro movie:"))

    # A quit during the movie ends it and the frame loop.
    game = game_directory(args, "quit", True, "sound.mpg")
    host = start_host(args, game, {})
    try:
        check(wait_for(lambda: logged(game, "intro movie: audio"), 60), "quit: the movie starts")
        stop(host, game, "quit")
    finally:
        if host.poll() is None:
            host.kill()
            host.wait()
    check(logged(game, "intro movie: finished (quit requested)") != [], "a quit ends the movie: %r"
          % logged(game, "intro movie:"))
    check(logged(game, "platform-main: WinMain returned 0") != [] and not presenting(game),
          "the frame loop ends at its first pump")


def group_sound(args):
    game = play(args, "dummy", None, play_movie=False)
    check(not logged(game, "sound:"), "the dummy driver gives sound without a sound line: %r" % logged(game, "sound:"))

    game = play(args, "unknown", None, {"SDL_AUDIO_DRIVER": "no-such-driver"}, play_movie=False)
    check(len(logged(game, "sound: SDL audio unavailable: ")) == 1,
          "an unknown driver is logged once and the game runs silent: %r" % logged(game, "sound:"))

    game = game_directory(args, "headless", False)
    host = subprocess.run([args.program, "--standalone-host", "--game-dir", game], cwd=game,
                          env=environment(args, {"SDL_AUDIO_DRIVER": "no-such-driver", "TDM_HEADLESS": "a.replay",
                                                 "SDL_VIDEO_DRIVER": "offscreen"}),
                          capture_output=True, text=True, timeout=120)
    check(logged(game, "platform-main: C++ WinMain in headless mode (no window)") != [],
          "the headless host builds the game: %r" % log_messages(game)[-4:])
    check(not logged(game, "sound:"), "a headless run probes no sound device: %r" % logged(game, "sound:"))


def window_id(name, seconds):
    found = []

    def search():
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True,
                             text=True).stdout.split()
        found[:] = out
        return bool(out)

    wait_for(search, seconds)
    return found[0] if found else None


def group_settings(args):
    game = game_directory(args, "settings-quit", False)
    launcher = subprocess.Popen([args.program, "--game-dir", game, "--settings"], cwd=game,
                                env=environment(args, {}), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        window = window_id("^Tidemoor$", 90)
        if check(window is not None, "the settings window opens"):
            subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True)
            subprocess.run(["xdotool", "key", "--window", window, "Escape"], capture_output=True)
        out, err = launcher.communicate(timeout=30)
        check(launcher.returncode == 0, "Escape ends the launcher with 0, not %s (%s)" % (launcher.returncode, err))
        check(not os.path.exists(os.path.join(game, "tidemoor.log")), "no host was started")
        check(not os.path.exists(os.path.join(game, "tidemoor.ini")), "nothing was stored")
    finally:
        if launcher.poll() is None:
            launcher.kill()
            launcher.wait()

    game = game_directory(args, "settings-play", False)
    launcher = subprocess.Popen([args.program, "--game-dir", game, "--settings"], cwd=game,
                                env=environment(args, {}), stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        window = window_id("^Tidemoor$", 90)
        if check(window is not None, "the settings window opens again"):
            subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True)
            subprocess.run(["xdotool", "key", "--window", window, "Return"], capture_output=True)
        check(wait_for(lambda: presenting(game), 60), "Return starts the host, which presents frames")
        pids = [m.split(",", 1)[0][4:] for m in log_messages(game) if m.startswith("pid ")]
        if check(len(pids) == 1, "the host logs its pid"):
            os.kill(int(pids[0]), signal.SIGTERM)
        out, err = launcher.communicate(timeout=60)
        check(launcher.returncode == 0, "the launcher passes the host's 0, not %s" % launcher.returncode)
        check(not os.path.exists(os.path.join(game, "tidemoor.ini")) or "PlayMovie=1" in open(
            os.path.join(game, "tidemoor.ini")).read(), "Return at once stores no change")
    finally:
        if launcher.poll() is None:
            launcher.kill()
            launcher.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=["movie", "sound", "settings"])
    parser.add_argument("--program", required=True)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    args.movies = os.path.join(args.work, "movies")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "movies.py"), args.movies], check=True)
    {"movie": group_movie, "sound": group_sound, "settings": group_settings}[args.group](args)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
