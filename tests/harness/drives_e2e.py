#!/usr/bin/env python3
"""The failure injection, building, event and manager drives in the real
Tidemoor, hidden under xvfb-run or headless.

Usage: drives_e2e.py --program EXE --pack DIR --fixtures DIR --golden DIR --work DIR
       [--headless] [--sanitized]

With SDL's dummy audio driver, seed 1 and fixed-dt 0.02, on copies of the
fixture resort (harness_pack.py laid over the imported pack, as saves_e2e.py
lays it), played as campaign scenario s1, with the drives' fixtures of
world_pack_shows.py: the failing 1 x 1 kiosk "failhut" and the catalogue
filled to 18 events, or to 19 ("full", where "event-synthetic" has no room).
  drives    in the menu "managers-state" FAILED; "fail-create" of 12 fills
            two rows; one game hour of rolls with breakdowns allowed passes
            within the bound, with them forbidden advances none; broken all,
            lightning x0 and x-3, the -1 state line, no staff to dismiss; the
            stage built once, its slots selected; the synthetic event, which
            names no catalogue entry, so its saves ("serial-save", "save-tdm")
            fail with one line each and write nothing; slot 0 back on a catalogue event, a cancel keeping
            user_closed, the delayed message, the awaits (the timed one with
            the clock stopped, so the frames of its 300 ms change nothing); a serial save and
            load compares the stage's slots (PASS); the stage removed,
            "managers-fixture fence" and its report, again after a second
            serial save and load; a bad word FAILED; "no-build" changes
            neither jobs nor hoardings
  full      "event-synthetic" with 19 events: FAILED and no state line;
            "event-guests 5" with three guests adds three, whom "event-delay"
            messages, the third last
The "autotest: " lines of each run (the script's path and the await times
left out) equal GOLDEN/drives-<run>.txt, hidden and headless alike;
TDM_UPDATE_GOLDEN=1 rewrites them. With --sanitized (a program built with
the sanitizers) the program's standard error must hold no sanitizer report.
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import json
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
from saves_e2e import saves_game  # noqa: E402

FAILURES = []
SCENARIO = "s1"
BOOT = "seed 1\nfixed-dt 0.02\nboot-gameplay scenario 1\nawait gameplay 60000\n"
SCRIPTS = {
    "drives": "managers-state\n" + BOOT + "\n".join([
        "fail-create failhut 10 20 12 0", "fail-allowed 1", "fail-arm", "await hours 1 60000", "fail-report",
        "fail-hold", "fail-allowed 0", "fail-arm", "await hours 1 60000", "fail-report",
        "fail-lightning 0", "fail-lightning -3", "fail-setbroken all", "fail-state broken",
        "building-state 4000000000", "building-dismiss-staff failhut", "building-age 3 FAILHUT",
        "event-state", "event-build 80 45", "event-build 80 45", "event-select 1 AEROBICS",
        "event-select 3 aerobics", "event-synthetic 0 Fireworks",
        "serial-save", "serial-cleanup", "save-tdm out/synthetic.tdm.save", "event-select 0 aerobics",
        "event-cancel 1", "event-delay 0.5", "event-await 0 1 7 7", "speed 0", "event-await 0 1 7 7 300", "speed 1",
        "serial-save", "serial-load", "await gameplay 60000", "log loaded-stage", "serial-cleanup",
        "remove-building 12", "managers-state", "managers-fixture fence", "serial-save", "serial-load",
        "await gameplay 60000", "log loaded", "managers-state", "serial-cleanup", "managers-fixture bogus",
        "managers-fixture no-build",
        "log done", "quit"]) + "\n",
    "full": BOOT + "event-build 80 45\nevent-synthetic 0 Fireworks\nspawn-guests 3\nevent-guests 5\n"
                   "event-delay 0.5\nlog done\nquit\n",
}
SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:")


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def as_first_campaign_scenario(game):
    """Lays the resort's sandbox island over campaign scenario s1 (the
    first entry of the imported pack's campaign), so "scenario 1" plays it."""
    scenarios = os.path.join(game, "packs", "base", "scenarios")
    with open(os.path.join(scenarios, "campaign.json"), encoding="utf-8") as f:
        first = json.load(f)["campaign"][0]["scenario"]
    if first != SCENARIO:
        sys.exit("the imported pack's campaign begins with %r, not %r" % (first, SCENARIO))
    target = os.path.join(scenarios, SCENARIO)
    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(os.path.join(scenarios, "sandbox1"), target)
    path = os.path.join(target, "scenario.json")
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    document["id"] = SCENARIO
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=1)


def drives_game(args, fixture, name, events):
    game = saves_game(args, fixture, name)
    as_first_campaign_scenario(game)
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
    mode = ["--headless", script] if args.headless else ["--hidden", "--script", script]
    result = subprocess.run([args.program, "--game-dir", game] + mode,
                            cwd=game, env=env, capture_output=True, text=True, timeout=600)
    if args.sanitized:
        report = SANITIZER_REPORT.search(result.stderr)
        check(report is None, "%s: the sanitizers report: %s" % (
            name, result.stderr[report.start():report.start() + 400] if report else ""))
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
    check("autotest: done" in " ".join(lines), "drives: the script did not end (exit %d): %r" % (code, lines[-5:]))
    check(stable(lines)[:1] == ["autotest: FAILED managers-state needs settled gameplay"],
          "drives: the menu %r" % lines[:2])
    check("autotest: boot-gameplay scenario island=1" in lines, "drives: not scenario s1")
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
    check(built == ["autotest: event-build id=12"] and after.startswith("autotest: events event-build owner="),
          "drives: the stage (the script removes id 12) %r %r" % (built, after))
    selected = first(lines, "autotest: events event-select ")
    check(selected is not None and " slot=1 " in selected, "drives: event-select 1 %r" % selected)
    check("autotest: FAILED events contract event-select arguments" in lines, "drives: slot 3 accepted")
    synthetic = first(lines, "autotest: events event-synthetic ")
    check(synthetic is not None and "[0 event=19 " in synthetic, "drives: synthetic %r" % synthetic)
    # The synthetic definition names no catalogue entry: its save fails whole.
    refused = lines[lines.index(synthetic) + 1:lines.index(synthetic) + 3] if synthetic else []
    check(len(refused) == 2 and refused[0].startswith("autotest: tdm.save write: ") and
          refused[0].endswith(": no catalog events entry 19") and
          refused[1] == "autotest: FAILED serial world-save-nonempty", "drives: the synthetic save %r" % refused)
    check("autotest: FAILED save-tdm out/synthetic.tdm.save: " + refused[0][len("autotest: tdm.save write: "):]
          in lines if refused else False, "drives: save-tdm of the synthetic event did not fail")
    check(not os.path.exists(os.path.join(game, "out", "synthetic.tdm.save")), "drives: the refused save wrote")
    check("autotest: PASS events contract delayed-message-receiver-mutation" in lines, "drives: event-delay")
    check(lines.count("autotest: FAILED event-await") == 2, "drives: the awaits")
    saves = [i for i, l in enumerate(lines) if l == "autotest: PASS serial world-save-nonempty"]
    check(len(saves) == 2, "drives: %d saves passed, not 2" % len(saves))
    stage_load = lines[saves[0]:lines.index("autotest: loaded-stage ")] if saves and \
        "autotest: loaded-stage " in lines else []
    check("autotest: PASS event save/load state comparison" in stage_load and
          any(l.startswith("autotest: events load-after owner=12 ") and "[0 event=4 " in l for l in stage_load),
          "drives: the stage's slots did not load back: %r" % stage_load[:6])
    check(any(re.match(r"autotest: remove-building id=12 constructionJobsDeleted=\d+$", l) for l in lines),
          "drives: the stage stayed")
    states = [l for l in lines if l.startswith("autotest: managers-state ")]
    check(len(states) == 4, "drives: %d managers-state lines" % len(states))
    if len(states) == 4:
        before, fixture_line, loaded, plain = (fields(s) for s in states)
        check({k: fixture_line.get(k) for k in ("hoardings", "fence0d", "fence0u", "fence1d", "fence1u")} ==
              {"hoardings": "2", "fence0d": "1", "fence0u": "101", "fence1d": "3", "fence1u": "202"},
              "drives: the fence report %r" % states[1])
        check(int(fixture_line["performance"]) == int(before["performance"]) + 1, "drives: no performance added")
        check({k: loaded.get(k) for k in ("loadedTotal", "loaded0u", "loaded1d", "loaded1u")} ==
              {"loadedTotal": "2", "loaded0u": "101", "loaded1d": "3", "loaded1u": "202"},
              "drives: the loaded hoardings %r" % states[2])
        changed = {k for k in loaded if loaded[k] != plain[k]}
        check(changed <= {"active", "performance", "flash", "lightmap"} and
              int(plain["performance"]) == int(loaded["performance"]) + 1 and plain["jobs"] == loaded["jobs"],
              "drives: no-build changed %r" % sorted(changed))
    check("autotest: FAILED managers-fixture invalid arguments" in lines, "drives: a bad fixture word passed")
    check(not [n for n in os.listdir(os.path.join(game, "savegames")) if n.startswith("save9")],
          "drives: a serial slot was left behind")
    check(code != 0, "drives: exit 0 despite its counted failures")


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
    parser.add_argument("--headless", action="store_true", help="without a window (else hidden, under xvfb-run)")
    parser.add_argument("--sanitized", action="store_true", help="the program is built with the sanitizers")
    args = parser.parse_args()
    for option in ("program", "pack", "fixtures", "golden", "work"):
        setattr(args, option, os.path.abspath(getattr(args, option)))
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    fixture = os.path.join(args.work, "fixture")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "harness_pack.py"), fixture], check=True,
                   stdout=subprocess.DEVNULL)
    drives(args, fixture)
    full(args, fixture)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
