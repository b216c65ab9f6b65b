#!/usr/bin/env python3
"""End-to-end run of the real `tdm-convert scenarios` on the fixture
installation (tests/fixtures/installation.py with scenario_files.py):

- the report lines of the unused keys, then "25 scenario files written";
- the 24 scenario documents and the campaign document, and nothing else;
  each passes python3-jsonschema, names its scenario's map, guest set, kind
  and start view as the generator wrote them; campaign.json equals its
  golden file byte for byte;
- without SandScenario12's parameter file: exit 1, "error: missing scenario
  SandScenario12", 23 documents and no campaign document.
"""

import argparse
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images_e2e  # noqa: E402  (check, run, pack_files and validate)
from images_e2e import check, pack_files, run, validate  # noqa: E402


def written(pack):
    return sorted(pack_files(pack))


def main():
    parser = argparse.ArgumentParser()
    for option in ("--importer", "--fixtures", "--schemas", "--golden", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    sys.path.insert(0, args.fixtures)
    import installation  # noqa: E402
    import scenario_files as scenarios  # noqa: E402

    root = os.path.join(args.work, "install")
    installation.write_installation(root)
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["scenarios", root, pack])
    kinds = [(n, sandbox) for sandbox in (False, True) for n in range(1, 13)]
    report = [line for n, sandbox in kinds for line in scenarios.ignored_lines(n, sandbox)]
    check(code == 0 and err == "" and out == "".join(line + "\n" for line in report) + "25 scenario files written\n",
          "scenarios: exit %d, %r %r" % (code, out, err))
    ids = [scenarios.scenario_id(n, sandbox) for n, sandbox in kinds]
    expected_files = sorted(["scenarios/campaign.json"] + ["scenarios/%s/scenario.json" % i for i in ids])
    check(written(pack) == expected_files, "scenarios wrote %r" % written(pack))

    for (n, sandbox), sid in zip(kinds, ids):
        path = os.path.join(pack, "scenarios", sid, "scenario.json")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as handle:
            document = json.load(handle)
        try:
            validate(args, document, "tdm.scenario")
        except Exception as failure:  # jsonschema's ValidationError, or a missing schema
            check(False, "%s fails its schema: %s" % (path, failure))
        lines = dict(scenarios.parameter_lines(n, sandbox))
        start = [int(float(lines["STARTMAPX"])), int(float(lines["STARTMAPY"]))]
        check((document["id"], document["kind"], document["map"], document["start_view"]) ==
              (sid, "sandbox" if sandbox else "campaign", scenarios.map_of(n).lower(), start),
              "%s: %r" % (sid, [document.get(k) for k in ("id", "kind", "map", "start_view")]))
        guests = scenarios.guests_of(n, sandbox).lower()
        check(document["guests"] == (guests.replace("guests", "campaign_") if not sandbox else
                                     {"sandboxe_guests": "sandbox_easy", "sandboxm_guests": "sandbox_medium",
                                      "sandboxh_guests": "sandbox_hard"}[guests]),
              "%s: guests %r" % (sid, document["guests"]))

    campaign_path = os.path.join(pack, "scenarios", "campaign.json")
    if os.path.exists(campaign_path):
        with open(campaign_path, "rb") as handle:
            campaign = handle.read()
        with open(os.path.join(args.golden, "campaign.json"), "rb") as handle:
            check(campaign == handle.read(), "campaign.json differs from its golden file")
        try:
            validate(args, json.loads(campaign), "tdm.campaign")
        except Exception as failure:
            check(False, "campaign.json fails its schema: %s" % failure)

    # Without the last sandbox: the step fails after 23 documents.
    os.remove(os.path.join(root, "Data", "Scenario", "SandScenario12", "SandScenario12.pis"))
    short_pack = os.path.join(args.work, "pack-short")
    code, out, err = run(args, ["scenarios", root, short_pack])
    check((code, out, err) == (1, "", "error: missing scenario SandScenario12\n"),
          "without SandScenario12: exit %d, %r %r" % (code, out, err))
    check(written(short_pack) == sorted("scenarios/%s/scenario.json" % i for i in ids[:23]),
          "without SandScenario12 wrote %r" % written(short_pack))

    if images_e2e.FAILURES:
        print("%d check(s) failed" % len(images_e2e.FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
