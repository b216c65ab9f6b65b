#!/usr/bin/env python3
"""Script commands of the running game that reach the sample layer, the
pointer and the platform probes (run under xvfb-run with a 1920 x 1280 screen).

Usage: live_path_e2e.py --program EXE --fixtures DIR --golden DIR --pack DIR --work DIR

The real Tidemoor, hidden, with SDL's dummy audio driver, on copies of the
imported pack:
  samples  the pack with arrested001.wav added (sample_pack.py's sample):
           "samples-contract", "sound-lifecycle-contract" and
           "spatial-contract" log the contract lines of
           GOLDEN/audio/sample_commands.txt, every one PASS, and the sample
           probes read the channels a "sample-play" and a "samples-stop"
           leave; exit 0
  pointer  at window scale 2 (1600 x 1200) and in full screen (1920 x 1280,
           letterboxed): "move" puts the pointer on a game pixel, "gui-move"
           on the widget's centre, and "gui-click" on the pause box's OK
           button closes the box; the window's flags, the audio output and
           the camera probes answer; exit 0
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import argparse
import os
import shutil
import subprocess
import sys

from harness_e2e import autotest_lines

FAILURES = []

SAMPLES = """\
samples-contract
sound-lifecycle-contract
spatial-contract
expect samples-occupied 0
expect spatial-occupied 0
sample-play waves_loop 2
expect-last channel 0
expect samples-occupied 1
expect sample-active 1
samples-stop
wait 0 1
expect samples-occupied 0
quit
"""

# The first line after the boot says which window the run has.
POINTER = """\
boot-gameplay scenario 1
await gameplay 60000
{window}
move 123 77
wait 0 2
expect mouse-x 123
expect mouse-y 77
expect flag-renderer-windowed 1
expect flag-input-windowed 1
expect audio-suspended 0
expect camera-drag 0
expect camera-speed 0
gui-open PauseBox modal
wait 0 3
gui-move PauseBox Button 0
wait 0 2
expect mouse-x $x
expect mouse-y $y
gui-click PauseBox Button 0
wait 0 5
gui-state PauseBox
expect-last entry 0
quit
"""


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def run(args, name, script, env_extra, sounds=()):
    """Runs the program hidden on a copy of the pack with the sound files `sounds` (name, bytes) added."""
    game = os.path.join(args.work, name)
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    for file_name, data in sounds:
        with open(os.path.join(game, "packs", "base", "sounds", file_name), "wb") as out:
            out.write(data)
    script_path = os.path.join(args.work, name + ".txt")
    with open(script_path, "w") as out:
        out.write(script)
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(args.work, "tmp")})
    env.update(env_extra)
    result = subprocess.run([args.program, "--game-dir", game, "--hidden", "--script", script_path], cwd=game,
                            env=env, capture_output=True, text=True, timeout=120)
    return result.returncode, autotest_lines(game, args.work)


def contract_lines(lines):
    return [line for line in lines if "-contract " in line]


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--fixtures", "--golden", "--pack", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    args.program = os.path.abspath(args.program)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    sys.path.insert(0, args.fixtures)
    import sample_pack

    arrested = sample_pack.pcm_wav(1, 11025, 2205, 21)
    code, lines = run(args, "samples", SAMPLES, {}, [("arrested001.wav", arrested)])
    check(code == 0, "the samples script exits 0, not %d: %r" % (code, lines[-6:]))
    with open(os.path.join(args.golden, "audio", "sample_commands.txt")) as f:
        expected = contract_lines(f.read().splitlines())
    check(len(expected) > 60, "the golden file holds the three contracts: %d lines" % len(expected))
    check(contract_lines(lines) == expected, "the contracts' lines in the game: %r" % contract_lines(lines))
    for probe in ("samples-occupied (0)", "spatial-occupied (0)", "channel (0)", "samples-occupied (1)",
                  "sample-active (1)"):
        check("autotest: PASS " + probe in lines, "samples: PASS %s in %r" % (probe, lines))
    check(not any(line.startswith("autotest: FAILED") for line in lines), "samples: no FAILED line: %r" % lines)

    for name, window, env in [
            ("pointer_scaled", "expect display-scale 2\nexpect sdl-window-width 1600\nexpect sdl-window-height 1200",
             {"TDM_SCALE": "2"}),
            ("pointer_full_screen", "expect sdl-window-width 1920\nexpect sdl-window-height 1280",
             {"TDM_WINDOWED": "0"})]:
        code, lines = run(args, name, POINTER.format(window=window), env)
        check(code == 0, "%s: the pointer script exits 0, not %d: %r" % (name, code, lines))
        check("autotest: gui-move PauseBox x=330 y=339 type=0" in lines, "%s: the OK button's centre: %r" % (name, lines))
        for line in ("autotest: PASS mouse-x (123)", "autotest: PASS mouse-y (77)", "autotest: PASS mouse-x (330)",
                     "autotest: PASS mouse-y (339)", "autotest: PASS entry (0)"):
            check(line in lines, "%s: %r in %r" % (name, line, lines))
        check(not any(line.startswith("autotest: FAILED") for line in lines), "%s: no FAILED line: %r" % (name, lines))

    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
