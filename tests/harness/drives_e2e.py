#!/usr/bin/env python3
"""The failure injection, building, event and manager drives in the real
Tidemoor (run under xvfb-run).

Usage: drives_e2e.py --program EXE --pack DIR --fixtures DIR --golden DIR --work DIR

Hidden, with SDL's dummy audio driver, seed 1 and fixed-dt 0.02, on copies of
the fixture resort (harness_pack.py laid over the imported pack, as
saves_e2e.py lays it) with the drives' fixtures of world_pack_shows.py: the
failing 1 x 1 kiosk "failhut" and the catalogue filled to 18 events, or to
19 ("full", where "event-synthetic" has no room).
  drives    "fail-create" of 12 fills two rows; one game hour of rolls with
            breakdowns allowed passes within the bound, with them forbidden
            advances none; broken all, lightning x0 and x-3, the -1 state
            line, no staff to dismiss; the stage built once, its slots
            selected, the synthetic event, a cancel keeping user_closed, the
            delayed message, the awaits
  managers  "managers-fixture fence" and its report, again after a serial
            save and load; in the menu and with a bad word FAILED; "no-build"
            changes neither jobs nor hoardings
  full      "event-synthetic" with 19 events: FAILED and no state line;
            "event-guests 5" with three guests adds three, whom "event-delay"
            messages, the third last
The "autotest: " lines of each run (the script's path and the await times
left out) equal GOLDEN/drives-<run>.txt; TDM_UPDATE_GOLDEN=1 rewrites them.
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
from saves_e2e import saves_game  # noqa: E402

FAILURES = []
BOOT = "seed 1\nfixed-dt 0.02\nboot-gameplay sandbox 1\nawait gameplay 60000\n"
SCRIPTS = {
    "drives": BOOT + "\n".join([
        "fail-create failhut 10 20 12 0", "fail-allowed 1", "fail-arm", "await hours 1 60000", "fail-report",
        "fail-hold", "fail-allowed 0", "fail-arm", "await hours 1 60000", "fail-report",
        "fail-lightning 0", "fail-lightning -3", "fail-setbroken all", "fail-state broken",
        "building-state 4000000000", "building-dismiss-staff failhut", "building-age 3 FAILHUT",
        "event-state", "event-build 80 45", "event-build 80 45", "event-select 1 AEROBICS",
        "event-select 3 aerobics", "event-synthetic 0 Fireworks", "event-cancel 1", "event-delay 0.5",
        "event-await 0 1 7 7", "event-await 0 1 7 7 300", "log done", "quit"]) + "\n",
    "managers": "managers-state\n" + BOOT + "\n".join([
        "managers-state", "managers-fixture fence", "serial-save", "serial-load", "await gameplay 60000",
        "log loaded", "managers-state", "serial-cleanup", "managers-fixture bogus", "managers-fixture no-build",
        "log done", "quit"]) + "\n",
    "full": BOOT + "event-build 80 45\nevent-synthetic 0 Fireworks\nspawn-guests 3\nevent-guests 5\nevent-delay 0.5\nlog done\nquit\n",
}


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def drives_game(args, fixture, name, events):
    game = saves_game(args, fixture, name)
    sys.path.insert(0, args.fixtures)
    import world_pack_shows
    world_pack_shows.add_drive_fixtures(os.path.join(game, "packs", "base"), events)
    return game


def run(args, game, name):
    script = os.path.join(args.work, name + ".txt")
    with open(script, "w") as out:
        out.write(SCRIPTS[name])
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(args.work, "tmp")})
    result = subprocess.run([args.program, "--game-dir", game, "--hidden", "--script", script],
                            cwd=game, env=env, capture_output=True, text=True, timeout=600)
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as log:
        messages = [line.rstrip("\n").split("] ", 1)[-1] for line in log]
    return result.returncode, [m for m in messages if m.startswith("autotest: ")]


def stable(lines):
    """The lines without the script's path and the awaits' wall-clock times."""
    out = []
    for line in lines:
        if re.match(r"autotest: \d+ commands from ", line):
            continue
        out.append(re.sub(r" met after \d+ ms, \d+ frames$", " met", line))
    return out


def against_golden(args, name, lines):
    path = os.path.join(args.golden, "drives-%s.txt" % name)
    text = "\n".join(stable(lines)) + "\n"
    if os.environ.get("TDM_UPDATE_GOLDEN") == "1":
        with open(path, "w") as out:
            out.write(text)
        return
    with open(path) as golden:
        expected = golden.read()
    if text != expected:
        want, got = expected.splitlines(), text.splitlines()
        at = next((i for i, (a, b) in enumerate(zip(want, got)) if a != b), min(len(want), len(got)))
        check(False, "%s: line %d differs from the golden: %r, not %r" % (
            name, at + 1, got[at] if at < len(got) else None, want[at] if at < len(want) else None))


def first(lines, prefix):
    return next((l for l in lines if l.startswith(prefix)), None)


def fields(line):
    return dict(w.split("=", 1) for w in (line or "").split() if "=" in w)


def drives(args, fixture):
    game = drives_game(args, fixture, "drives", 18)
    code, lines = run(args, game, "drives")
    against_golden(args, "drives", lines)
    with open(os.path.join(args.work, "drives.lines"), "w") as out:
        out.write("\n".join(lines) + "\n")
    check("autotest: done" in " ".join(lines), "drives: the script did not end (exit %d): %r" % (code, lines[-5:]))
    reports = [l for l in lines if " fail-report " in l]
    check(len(reports) == 2, "drives: %d reports" % len(reports))
    if len(reports) == 2:
        allowed, forbidden = (fields(r) for r in reports)
        check(reports[0].startswith("autotest: PASS") and allowed["n"] == "12" and allowed["stamped"] == "12",
              "drives: allowed %r" % reports[0])
        check(reports[1].startswith("autotest: PASS") and forbidden["advanced"] == "0",
              "drives: forbidden %r" % reports[1])
    for passes in ("0", "-3"):
        check("autotest: fail-lightning x%s on 12 buildings" % passes in lines, "drives: lightning x" + passes)
    state = fields(first(lines, "autotest: fail-state broken"))
    check(state.get("s3") == "12" and state.get("n") == "12", "drives: broken state %r" % state)
    check("autotest: building-state id=-1 state=-1 open=-1 parts=-1" in lines, "drives: no -1 state line")
    dismiss = fields(first(lines, "autotest: building-dismiss-staff "))
    check(dismiss.get("staff") == "0" and dismiss.get("before") == "0", "drives: dismiss %r" % dismiss)
    check("autotest: building-age age=3 changed=12" in lines, "drives: the filter ignores case")
    check("autotest: FAILED event-state requires a stage" in lines, "drives: event-state without a stage")
    built = [l for l in lines if re.match(r"autotest: event-build id=\d+$", l)]
    after = lines[lines.index(built[0]) + 1] if built else ""
    check(len(built) == 1 and after.startswith("autotest: events event-build owner="),
          "drives: the second build %r %r" % (built, after))
    selected = first(lines, "autotest: events event-select ")
    check(selected is not None and " slot=1 " in selected, "drives: event-select 1 %r" % selected)
    check("autotest: FAILED events contract event-select arguments" in lines, "drives: slot 3 accepted")
    synthetic = first(lines, "autotest: events event-synthetic ")
    check(synthetic is not None and "[0 event=19 " in synthetic, "drives: synthetic %r" % synthetic)
    check("autotest: PASS events contract delayed-message-receiver-mutation" in lines, "drives: event-delay")
    check(lines.count("autotest: FAILED event-await") == 2, "drives: the awaits")
    check(code != 0, "drives: exit 0 despite its counted failures")


def managers(args, fixture):
    game = drives_game(args, fixture, "managers", 18)
    code, lines = run(args, game, "managers")
    against_golden(args, "managers", lines)
    check("autotest: done" in " ".join(lines), "managers: the script did not end (exit %d): %r" % (code, lines[-5:]))
    check("autotest: PASS serial world-save-nonempty" in lines, "managers: the serial save failed")
    check(lines[1:2] == ["autotest: FAILED managers-state needs settled gameplay"], "managers: the menu %r" % lines[:3])
    states = [l for l in lines if l.startswith("autotest: managers-state ")]
    check(len(states) == 4, "managers: %d managers-state lines" % len(states))
    if len(states) == 4:
        loaded, plain = fields(states[2]), fields(states[3])
        changed = {k for k in loaded if loaded[k] != plain[k]}
        check(changed <= {"active", "performance", "flash", "lightmap"} and
              int(plain["performance"]) == int(loaded["performance"]) + 1 and plain["jobs"] == loaded["jobs"],
              "managers: no-build changed %r" % sorted(changed))
        states = states[:3]
    if len(states) == 3:
        before, fixture_line, loaded = (fields(s) for s in states)
        check({k: fixture_line.get(k) for k in ("hoardings", "fence0d", "fence0u", "fence1d", "fence1u")} ==
              {"hoardings": "2", "fence0d": "1", "fence0u": "101", "fence1d": "3", "fence1u": "202"},
              "managers: the fence report %r" % states[1])
        check(int(fixture_line["performance"]) == int(before["performance"]) + 1, "managers: no performance added")
        check({k: loaded.get(k) for k in ("loadedTotal", "loaded0u", "loaded1d", "loaded1u")} ==
              {"loadedTotal": "2", "loaded0u": "101", "loaded1d": "3", "loaded1u": "202"},
              "managers: the loaded hoardings %r" % states[2])
    check("autotest: FAILED managers-fixture invalid arguments" in lines, "managers: a bad fixture word passed")


def full(args, fixture):
    game = drives_game(args, fixture, "full", 19)
    code, lines = run(args, game, "full")
    against_golden(args, "full", lines)
    check("autotest: FAILED events contract synthetic event capacity" in lines and
          first(lines, "autotest: events event-synthetic") is None, "full: %r" % lines[-4:])
    spawned = fields(first(lines, "autotest: spawn-guests "))
    audience = first(lines, "autotest: events event-guests ") or ""
    check(spawned.get("guests") == "3" and " guests=3:" in audience.split("]")[0],
          "full: event-guests 5 with %r guests: %r" % (spawned.get("guests"), audience[:200]))
    check("autotest: PASS events contract delayed-message-receiver-mutation" in lines, "full: event-delay")


def main():
    import argparse
    parser = argparse.ArgumentParser()
    for option in ("--program", "--pack", "--fixtures", "--golden", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    for option in ("program", "pack", "fixtures", "golden", "work"):
        setattr(args, option, os.path.abspath(getattr(args, option)))
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    fixture = os.path.join(args.work, "fixture")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "harness_pack.py"), fixture], check=True,
                   stdout=subprocess.DEVNULL)
    drives(args, fixture)
    managers(args, fixture)
    full(args, fixture)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
