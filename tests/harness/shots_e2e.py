#!/usr/bin/env python3
"""The real Tidemoor's frame shots, crash and hang reports and profile (run
under xvfb-run).

Usage: shots_e2e.py --program EXE --fixtures DIR --golden DIR --pack DIR --work DIR [--update-golden]
       [--sanitized]

On a copy of the imported pack, hidden, with SDL's dummy audio driver, the
scripts of harness_scripts.py; shot_s1.txt (seed 1, fixed-dt 0.02, boot,
await world-loaded, step 10, expect-shot s1, quit):
  passes against GOLDEN/s1.png (exit 0; ImageMagick's AE of the capture and
  the golden is 0); against the golden with one pixel changed it fails with
  diff_pixels=1 and a difference image equal to this script's own (exit 6);
  a 10 x 10 golden gives the size line and no difference image; without a
  golden the check is skipped and the capture still written; update mode
  records the golden (--update-golden rewrites GOLDEN/s1.png from it).
Then: "crash-test" ends with exit 173 and the report naming the program
(--sanitized: with the sanitizers' diagnosis of the null call, exit 1),
"crash-handled" goes on, "fatal-error a b" ends with 5, a hang under
TDM_HANG_MS=3000 ends with 173 after at least 3000 ms, and "profile" ranks
samples. Exits 0 when every check passed.
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

FAILURES = []

SHOT_SCRIPT = "shot_s1.txt"


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def messages(game):
    path = os.path.join(game, "tidemoor.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n").split("] ", 1)[-1] for line in log]


def run(args, name, script, golden=None, env_extra=None):
    """Runs the program with the fixture script `script` on a copy of the pack; `golden`
    (bytes) becomes golden/s1.png. Returns the exit code, the log's messages
    and the game directory."""
    game = os.path.join(args.work, name)
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    if golden is not None:
        os.makedirs(os.path.join(game, "golden"))
        with open(os.path.join(game, "golden", "s1.png"), "wb") as f:
            f.write(golden)
    script_path = os.path.join(args.work, "scripts", script)
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(args.work, "tmp")})
    env.update(env_extra or {})
    result = subprocess.run([args.program, "--game-dir", game, "--hidden", "--script", script_path], cwd=game,
                            env=env, capture_output=True, text=True, timeout=90)
    args.stderr = result.stderr
    return result.returncode, messages(game), game


def rgb_of(path):
    """The file's pixels as RGB bytes, decoded by ImageMagick."""
    out = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True)
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    width, height = map(int, size.stdout.split())
    return width, height, out.stdout


def encode_png(width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def expected_diff(frame, golden, tolerance=0):
    """The difference image of two RGB byte strings, as RGB bytes."""
    out = bytearray()
    for i in range(0, len(frame), 3):
        error = max(abs(frame[i + c] - golden[i + c]) for c in range(3))
        if error > tolerance:
            out += bytes((error * 127 // 255 + 128, 0, 0))
        else:
            grey = (77 * golden[i] + 150 * golden[i + 1] + 29 * golden[i + 2]) // 1024
            out += bytes((grey, grey, grey))
    return bytes(out)


def autotest(lines, word):
    return [m for m in lines if m.startswith("autotest: ") and word in m]


def check_shots(args):
    golden_path = os.path.join(args.golden, "s1.png")
    code, lines, game = run(args, "record", SHOT_SCRIPT, env_extra={"TDM_UPDATE_GOLDEN": "1"})
    recorded = os.path.join(game, "golden", "s1.png")
    check(code == 0, "update mode exits 0, not %d: %r" % (code, lines[-5:]))
    check("autotest: expect-shot s1 recorded 800x600 golden/" in lines, "update mode: %r" % autotest(lines, "shot"))
    check("autotest: golden update mode - expect-shot records golden/<name>.png" in lines, "update mode line")
    check(not [m for m in autotest(lines, "expect-shot") if " PASS " in m or "FAILED" in m],
          "update mode neither passes nor fails: %r" % autotest(lines, "expect-shot"))
    check(os.path.exists(recorded), "update mode writes golden/s1.png")
    if args.update_golden and os.path.exists(recorded):
        width, height, rgb = rgb_of(recorded)
        with open(golden_path, "wb") as f:
            f.write(encode_png(width, height, rgb))
    with open(golden_path, "rb") as f:
        golden = f.read()

    code, lines, game = run(args, "pass", SHOT_SCRIPT, golden)
    capture = os.path.join(game, "captures", "s1.png")
    check(code == 0, "the expect-shot run exits 0, not %d: %r" % (code, autotest(lines, "shot")))
    check("autotest: PASS expect-shot s1 max_err=0 mean_err=0.0000 diff_pixels=0 diff_percent=0.0000 tol=0 "
          "max_percent=0" in lines, "the PASS line: %r" % autotest(lines, "shot"))
    metric = subprocess.run(["compare", "-metric", "AE", capture, golden_path, "null:"], capture_output=True,
                            text=True)
    check(metric.stderr.strip() == "0", "compare -metric AE of the capture and the golden: %r" % metric.stderr)
    check(subprocess.run(["pngcheck", "-q", capture], capture_output=True).returncode == 0, "pngcheck: capture")

    width, height, rgb = rgb_of(golden_path)
    changed = bytearray(rgb)
    at = (300 * width + 400) * 3
    changed[at] = (changed[at] + 40) % 256
    code, lines, game = run(args, "one_pixel", SHOT_SCRIPT, encode_png(width, height, bytes(changed)))
    failed = [m for m in lines if m.startswith("autotest: FAILED expect-shot s1 ")]
    check(code == 6, "one changed pixel exits 6, not %d" % code)
    check(len(failed) == 1 and " diff_pixels=1 " in failed[0], "the one-pixel line: %r" % failed)
    diff_path = os.path.join(game, "captures", "s1_diff.png")
    if os.path.exists(diff_path):
        _, _, frame = rgb_of(os.path.join(game, "captures", "s1.png"))
        dw, dh, diff = rgb_of(diff_path)
        check((dw, dh) == (width, height), "the difference image's size %dx%d" % (dw, dh))
        check(diff == expected_diff(frame, bytes(changed)), "the difference image equals python3's")
    else:
        check(False, "one changed pixel writes captures/s1_diff.png")

    code, lines, game = run(args, "small", SHOT_SCRIPT, encode_png(10, 10, bytes(300)))
    check("autotest: FAILED expect-shot s1 size 800x600, golden 10x10" in lines,
          "the size line: %r" % autotest(lines, "shot"))
    check(not os.path.exists(os.path.join(game, "captures", "s1_diff.png")), "another size writes no diff")

    code, lines, game = run(args, "none", SHOT_SCRIPT)
    check(code == 0, "a missing golden exits 0, not %d" % code)
    check("autotest: SKIP expect-shot s1 - no golden/s1.png; record it from this build: ./tools/autotest "
          "<script> -UpdateGolden" in lines, "the SKIP line: %r" % autotest(lines, "shot"))
    check("autotest: summary passed=0 failed=0" in lines, "a skip counts neither way")
    check(os.path.exists(os.path.join(game, "captures", "s1.png")), "a skipped check still writes its capture")


def check_endings(args):
    program = os.path.basename(args.program)
    # A fatal end exits with the game's tables still allocated: not leaks.
    code, lines, _ = run(args, "fatal", "fatal.txt",
                         env_extra={"ASAN_OPTIONS": "detect_leaks=0"} if args.sanitized else None)
    check(code == 5, "fatal-error exits 5, not %d" % code)
    check("autotest: fatal-error - ending the game with 'a b'" in lines, "the fatal-error line: %r" % lines[-6:])

    code, lines, _ = run(args, "hang", "hang.txt", env_extra={"TDM_HANG_MS": "3000"})
    check(code == 173, "a hang exits 173, not %d" % code)
    hang = [m for m in lines if m.startswith("autotest: CRASH code=HANG")]
    match = re.fullmatch(r"autotest: CRASH code=HANG no frame for (\d+) ms, sampling thread \d+", hang[0]) \
        if hang else None
    check(match is not None and int(match.group(1)) >= 3000, "the HANG line: %r" % hang)
    for i in range(8):
        check(any(m.startswith("autotest: CRASH s%d at " % i) for m in lines), "sample s%d" % i)

    code, lines, _ = run(args, "profile", "profile.txt")
    check(code == 0, "the profiled run exits 0, not %d" % code)
    samples = [m for m in lines if m.startswith("autotest: profile samples=")]
    check(len(samples) == 1, "one samples line: %r" % samples)
    rows = [m for m in lines if re.fullmatch(r"autotest: profile (self|incl) [0-9a-f]{8} count=\d+ "
                                             r"module-offset=[0-9a-f]+ module=\S* symbol=.+", m)]
    check(0 < len(rows) <= 6, "at most three rows a table: %r" % rows)

    code, lines, _ = run(args, "crash", "crash.txt")
    check("autotest: PASS crash-handled exception reached its SEH handler" in lines and "autotest: after " in lines,
          "crash-handled goes on: %r" % lines[-12:])
    if args.sanitized:
        # The sanitizers diagnose the call on the null building before it faults.
        check(code == 1 and "null pointer of type 'struct Building'" in args.stderr,
              "sanitized crash-test: %d %r" % (code, args.stderr[-300:]))
        return
    check(code == 173, "crash-test exits 173, not %d" % code)
    check(any(re.fullmatch(r"autotest: CRASH code=c0000005 at [0-9a-f]{8}.*", m) for m in lines),
          "the crash line: %r" % autotest(lines, "CRASH"))
    check(any(re.fullmatch(r"autotest: CRASH read of 000000[0-9a-f]{2}", m) for m in lines), "a read of a low address")
    check(any(m.startswith("autotest: CRASH eax=") for m in lines), "the register line")
    check(any(re.fullmatch(r"autotest: CRASH stack\[\d+\] [0-9a-f]{8} %s\+0x[0-9a-f]+" % re.escape(program), m)
              for m in lines), "a stack line naming the program: %r" % autotest(lines, "stack"))
    check("autotest: never" not in lines, "nothing runs after the crash")

def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--fixtures", "--golden", "--pack", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--update-golden", action="store_true")
    parser.add_argument("--sanitized", action="store_true", help="the program is built with the sanitizers")
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    args.program = os.path.abspath(args.program)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    subprocess.run([sys.executable, os.path.join(args.fixtures, "harness_scripts.py"),
                    os.path.join(args.work, "scripts")], check=True)
    check_shots(args)
    check_endings(args)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
