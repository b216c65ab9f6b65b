#!/usr/bin/env python3
"""What a player sees and hears of the imported fixture installation: its
screens, cursor sheet, samples, music and intro movie.

Usage:
  demo_media_e2e.py content --pack DIR --work DIR
  demo_media_e2e.py movie --program TIDEMOOR --pack DIR --work DIR   (under xvfb-run)

Groups:
  content  the pack's screens the game draws (title, loading_1, loading_2)
           are 800 x 600 colour-mapped pictures of more than 64 colours that
           are no flat box and differ from each other; every cell of the
           cursor sheet holds a shape; every sample the sound script names,
           the in-game ambience (bird calls included) and the game's own
           sounds exist in the bank as 16-bit WAV files that sox hears (not
           silent) and no two alike; every music track is a few seconds of
           sound, each its own
  movie    the game on a copy of the pack as imported (its game parameters
           turn the movie on) plays the intro in the window to its end (75
           frames, the sound on SDL's dummy driver) and then presents the
           game's frames; a screenshot during the movie shows a picture; in
           two more runs a key (Escape) and a left click skip it
Exits 0 when every check passed.
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import time

FAILURES = []
SCREENS = ("title", "loading_1", "loading_2")
# The samples the game's code plays by name, besides those of the sound script.
CODE_SAMPLES = ("waves_loop", "crowdbig", "cricket_loop", "bird01", "bird02", "bird03", "buttonclick",
                "click_bad_01", "newmessage", "coachrev", "ferryhoot", "doorhissopen")


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)
    return condition


def identify(path, fmt):
    return subprocess.run(["identify", "-format", fmt, path], capture_output=True, text=True).stdout.strip()


def sox_stat(path):
    """sox's stat of a file: {name: value} (length, RMS amplitude, ...)."""
    out = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True).stderr
    values = {}
    for line in out.splitlines():
        key, _, value = line.partition(":")
        try:
            values[" ".join(key.split())] = float(value)
        except ValueError:
            pass
    return values


def sample_names(script):
    """Every sample the converted sound script names."""
    names = set()
    for animations in script.get("sprite_sounds", {}).values():
        for animation in animations.values():
            names.update(sound["sample"] for sound in animation["sounds"])
    names.update(entry["sample"] for entry in script.get("building_sounds", {}).values())
    for event in script.get("events", {}).values():
        names.update(sound["sample"] for sound in event["sounds"])
    return names


def group_content(args):
    screens = os.path.join(args.pack, "images", "screens")
    digests = set()
    for name in SCREENS:
        path = os.path.join(screens, name + ".png")
        if not check(os.path.isfile(path), "the pack holds images/screens/%s.png" % name):
            continue
        width, height, colours, deviation, kind = identify(path, "%w %h %k %[fx:standard_deviation] %[type]").split()
        check((width, height) == ("800", "600"), "%s is 800 x 600, not %s x %s" % (name, width, height))
        check(int(colours) > 64, "%s has more than 64 colours: %s" % (name, colours))
        check(float(deviation) > 0.1, "%s is no flat box (standard deviation %s)" % (name, deviation))
        check(identify(path, "%[png:IHDR.color-type-orig]") == "3", "%s is a colour-mapped picture, the game "
                                                                       "draws no other" % name)
        # Bands of 100 rows differ in brightness: a sky above a sea and a beach, not one colour over all.
        bands = [float(identify(path + "[800x100+0+%d]" % y, "%[fx:mean]")) for y in range(0, 600, 100)]
        check(max(bands) - min(bands) > 0.1, "%s: its bands of rows differ in brightness %r" % (name, bands))
        with open(path, "rb") as handle:
            digests.add(hashlib.sha256(handle.read()).hexdigest())
    check(len(digests) == len(SCREENS), "the three screens are three pictures")

    cursor = os.path.join(args.pack, "images", "cursor.png")
    check(identify(cursor, "%w %h") == "256 32", "the cursor sheet holds eight 32 x 32 cells in a row")
    for cell in range(8):
        crop = cursor + "[32x32+%d+0]" % (cell * 32)
        check(int(identify(crop, "%k")) >= 2, "cursor cell %d holds a shape" % cell)
    # The arrow's tip is the hotspot (0, 0): its top-left pixel is drawn, its far corner is not.
    corner = subprocess.run(["convert", cursor, "-format", "%[pixel:p{0,0}] %[pixel:p{31,31}]", "info:"],
                            capture_output=True, text=True).stdout.split()
    check(len(corner) == 2 and corner[0] != corner[1], "the arrow's tip sits in the corner: %r" % corner)

    sounds = os.path.join(args.pack, "sounds")
    with open(os.path.join(sounds, "sound_script.json")) as handle:
        script = json.load(handle)
    named = sample_names(script)
    check(len(named) >= 4, "the sound script names samples: %r" % sorted(named))
    files = {name[:-4]: os.path.join(sounds, name) for name in os.listdir(sounds) if name.endswith(".wav")}
    seen = {}
    for name in sorted(named | set(CODE_SAMPLES)):
        if not check(name in files, "the bank holds %s" % name):
            continue
        stat = sox_stat(files[name])
        check(stat.get("RMS amplitude", 0) > 0.01 and stat.get("Length (seconds)", 0) >= 0.03,
              "%s is a sound one hears: %r" % (name, stat))
        bits = subprocess.run(["soxi", "-b", files[name]], capture_output=True, text=True).stdout.strip()
        check(bits == "16", "%s is 16-bit, as the game plays: %s" % (name, bits))
        with open(files[name], "rb") as handle:
            seen.setdefault(hashlib.sha256(handle.read()).hexdigest(), []).append(name)
    alike = [names for names in seen.values() if len(names) > 1 and names != ["surf", "surf_echo"]]
    check(not alike, "samples that sound the same: %r" % alike)

    music = os.path.join(args.pack, "music")
    tracks = sorted(name for name in os.listdir(music) if name.endswith(".mp3"))
    check(len(tracks) == 13, "thirteen tracks: %r" % tracks)
    heard = set()
    for name in tracks:
        wav = os.path.join(args.work, name + ".wav")
        subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", os.path.join(music, name), wav],
                       check=True)
        stat = sox_stat(wav)
        check(2.0 <= stat.get("Length (seconds)", 0) <= 10.0 and stat.get("RMS amplitude", 0) > 0.02,
              "%s is a few seconds one hears: %r" % (name, stat))
        heard.add((round(stat.get("RMS amplitude", 0), 4), round(stat.get("Rough frequency", 0))))
    check(len(heard) == len(tracks), "every track sounds different: %r" % sorted(heard))


def log_messages(game):
    path = os.path.join(game, "tidemoor.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n").split("] ", 1)[-1] for line in log]


def logged(game, prefix):
    return [m for m in log_messages(game) if m.startswith(prefix)]


def wait_for(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.05)
    return predicate()


def start(args, name):
    """The game on a copy of the pack as imported; (process, game directory)."""
    game = os.path.join(args.work, name)
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    env = {key: value for key, value in os.environ.items() if not key.startswith("TDM_")}
    env.update({"SDL_VIDEODRIVER": "x11", "SDL_AUDIO_DRIVER": "dummy", "TDM_MAXFPS": "30", "TDM_CONFINEMOUSE": "0",
                "TMPDIR": os.path.join(args.work, "tmp")})
    process = subprocess.Popen([args.program, "--game-dir", game, "--no-settings"], cwd=game, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return process, game


def presenting(game):
    return logged(game, "sdl presenter: texture 800x600") != []


def stop(process, game, name):
    pids = [m.split(",", 1)[0][4:] for m in log_messages(game) if m.startswith("pid ")]
    if check(len(pids) == 1, "%s: the log names the host's pid" % name):
        try:
            os.kill(int(pids[0]), 15)
        except ProcessLookupError:
            pass
    try:
        _, err = process.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        _, err = process.communicate()
    check(process.returncode == 0, "%s: the game ends with 0, not %s (%s)" % (name, process.returncode, err[-300:]))


def game_window():
    found = subprocess.run(["xdotool", "search", "--name", "^Lidoria$"], capture_output=True, text=True)
    windows = found.stdout.split()
    return windows[0] if windows else None


def movie_opened(game):
    return logged(game, "intro movie: audio") != []


def group_movie(args):
    with open(os.path.join(args.pack, "rules", "game_parameters.json")) as handle:
        check(json.load(handle)["parameters"].get("play_movie") is True, "the imported parameters ask for the movie")

    process, game = start(args, "complete")
    try:
        if check(wait_for(lambda: movie_opened(game), 60), "the movie starts: %r" % log_messages(game)[-5:]):
            time.sleep(1.5)
            shot = os.path.join(args.work, "intro.png")
            subprocess.run(["import", "-window", "root", shot], check=True)
            colours = identify(shot, "%k")
            check(colours.isdigit() and int(colours) > 64, "the screen during the movie shows a picture: %s colours"
                  % colours)
        check(wait_for(lambda: presenting(game), 60), "the game's frames follow the movie: %r" % log_messages(game)[-5:])
    finally:
        stop(process, game, "complete")
    opened = logged(game, "intro movie: packs/base/video/intro.mpg 320x240 25.00 fps 3.0")
    check(len(opened) == 1, "the pack's movie opens at 320 x 240, 25 fps, 3 s: %r" % logged(game, "intro movie:"))
    check(logged(game, "intro movie: audio 44100 Hz stereo via SDL stream (driver dummy)") != [],
          "the movie's sound plays: %r" % logged(game, "intro movie:"))
    finished = logged(game, "intro movie: finished")
    check(len(finished) == 1 and finished[0].startswith("intro movie: finished (complete), 75 frames")
          and finished[0].endswith("(audio clock)"), "the movie plays to its end on its sound's clock: %r" % finished)

    for name, action in (("key", ["key", "--window", "{window}", "Escape"]),
                         ("click", ["mousemove", "--window", "{window}", "400", "300", "click", "1"])):
        process, game = start(args, name)
        try:
            if check(wait_for(lambda: movie_opened(game), 60), "%s: the movie starts" % name):
                window = game_window()
                if check(window is not None, "%s: the game window is found" % name):
                    subprocess.run(["xdotool", "windowfocus", "--sync", window], capture_output=True)
                    subprocess.run(["xdotool"] + [part.format(window=window) for part in action], capture_output=True)
            check(wait_for(lambda: presenting(game), 60), "%s: the game's frames follow" % name)
        finally:
            stop(process, game, name)
        finished = logged(game, "intro movie: finished")
        check(len(finished) == 1 and finished[0].startswith("intro movie: finished (skipped by user)")
              and "75 frames" not in finished[0], "%s: skips the movie: %r" % (name, finished))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=["content", "movie"])
    parser.add_argument("--program")
    parser.add_argument("--pack", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    {"content": group_content, "movie": group_movie}[args.group](args)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
