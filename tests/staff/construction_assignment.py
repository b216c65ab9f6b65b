#!/usr/bin/env python3
"""A plain reading of the construction manager's assignment engine: the
sharing-out run over the roster and the jobs, and a builder's own search for
the nearest job, each ending with the builder freed from its earlier job.

Usage: construction_assignment.py <cases> <answers>

Each case starts with a line "assign <constructions> <entries> <jobs>" or
"find <staff> <kind> <column> <row> <constructions> <entries> <jobs>" (the
builder's tile), followed by its roster lines
  entry <staff> <status> <location> <building> <manual> <exists> <home> <fit> <has_number> <number>
(the last five are the facts of the builder's object: whether it exists,
whether its home does, whether it is fit for work, and its work point
number) and its job lines
  job <building> <builders> <finished> <construction> <demolition> <site> <cap bits> <column> <row> <owner> x 10
(site: whether the building object and definition exist; cap: the bits of
the float max_builders). For each case one answer line: the result, the
roster (status, building, manual), the jobs (builders and owners) and the
messages posted (receiver, type, data). Only the standard library is used.
"""

import math
import struct
import sys

ROSTER = 50
NO_BUILDING = -1


def as_float(bits):
    return struct.unpack("<f", struct.pack("<I", int(bits, 16)))[0]


class Entry:
    def __init__(self, words):
        (self.staff, self.status, self.location, self.building, self.manual, self.exists, self.home, self.fit,
         self.has_number, self.number) = [int(w) for w in words]


class Job:
    def __init__(self, words):
        (self.building, self.builders, self.finished, self.construction, self.demolition,
         self.site) = [int(w) for w in words[:6]]
        self.cap = as_float(words[6])
        self.column, self.row = int(words[7]), int(words[8])
        self.owners = [int(w) for w in words[9:19]]


class Manager:
    def __init__(self, constructions, entries, jobs):
        self.constructions = constructions
        self.entries = entries
        self.jobs = jobs
        self.posted = []
        # The facts of a builder are those of its object: the first entry of
        # its id carries them.
        self.facts = {}
        for entry in entries:
            self.facts.setdefault(entry.staff, entry)

    def fact(self, staff, name):
        entry = self.facts.get(staff)
        return entry is not None and getattr(entry, name) != 0

    def listed(self):
        return self.entries[:max(0, min(len(self.entries), ROSTER))]

    def find_entry(self, staff):
        for entry in self.listed():
            if entry.staff == staff:
                return entry
        return None

    def free_builder(self, staff):
        """Every entry of the id: its job (the first of its building) loses
        one builder, never going below 0, and every work point the builder's
        number owns is freed; then the entries are idle and not manual."""
        has_number = self.fact(staff, "exists") and self.fact(staff, "has_number")
        number = self.facts[staff].number if has_number else None
        for entry in self.listed():
            if entry.staff != staff:
                continue
            job = next((j for j in self.jobs if j.building == entry.building), None)
            if job is None:
                continue
            if job.builders > 0:
                job.builders -= 1
            if number is not None:
                job.owners = [-1 if owner == number else owner for owner in job.owners]
        for entry in self.listed():
            if entry.staff == staff:
                entry.building = NO_BUILDING
                entry.manual = 0

    @staticmethod
    def at_cap(job):
        return float(job.builders) >= job.cap

    def give(self, entry, job):
        entry.building = job.building
        job.builders += 1
        self.posted.append((entry.staff, 40 if job.construction else 46, job.building))

    def assign(self):
        n = len(self.entries)
        if n > ROSTER:
            return False
        available = 0
        home_missing = False
        for entry in self.entries:
            if not self.fact(entry.staff, "exists"):
                return False
            if not self.fact(entry.staff, "home"):
                home_missing = True
                continue
            entry.status = 1
            if not entry.manual and self.fact(entry.staff, "fit"):
                entry.status = 0
                available += 1
        if home_missing:
            return True
        c = self.constructions
        if c == 0:
            for entry in self.entries:
                entry.building = NO_BUILDING
            return True
        sites = c % (1 << 32)
        share = available // sites or 1
        remainder = available % sites
        deficit = sum(share - job.builders for job in self.jobs if not job.finished and job.builders < share)
        if remainder > 1:
            deficit += 1
        for job in self.jobs:
            if job.finished or job.builders <= share:
                continue
            excess = job.builders - share
            for entry in self.entries:
                if excess <= 0 or deficit <= 0:
                    break
                if entry.building == job.building and entry.status == 0 and not entry.manual:
                    self.free_builder(entry.staff)
                    excess -= 1
                    deficit -= 1
        for job in self.jobs:
            if job.finished or job.builders >= share:
                continue
            wanted = share - job.builders
            for entry in self.entries:
                if wanted <= 0:
                    break
                if entry.building != NO_BUILDING or entry.status != 0 or entry.manual:
                    continue
                if not job.site:
                    return False
                if self.at_cap(job) or not (job.construction or job.demolition):
                    continue
                self.give(entry, job)
                wanted -= 1
        idle = sum(1 for entry in self.entries if entry.status == 0 and entry.building == NO_BUILDING)
        extra = math.ceil(idle / c)
        if extra == 0:
            return True
        spread = share + extra
        for job in self.jobs:
            if job.finished or job.builders >= spread:
                continue
            wanted = (spread if idle > 0 else share) - job.builders
            if not job.site:
                return False
            if self.at_cap(job):
                continue
            for entry in self.entries:
                if wanted <= 0:
                    break
                if entry.building == NO_BUILDING and entry.status == 0:
                    self.give(entry, job)
                    wanted -= 1
                    idle -= 1
        return True

    def find(self, staff, kind, column, row):
        if not self.jobs:
            return -1, None
        best, best_distance = None, 999999
        for job in self.jobs:
            # The builder's own places (those free_builder gives back) do
            # not count against the cap.
            first = next(j for j in self.jobs if j.building == job.building)
            own = sum(1 for e in self.listed() if e.staff == staff and e.building == job.building) if first is job else 0
            if not job.site or float(job.builders - min(job.builders, own)) >= job.cap:
                continue
            if not (kind == 2 or (kind == 0 and job.construction) or (kind == 1 and job.demolition)):
                continue
            distance = abs(job.column - column) + abs(job.row - row)
            if distance < best_distance:
                best, best_distance = job, distance
        if best is None or self.find_entry(staff) is None:
            return -1, None
        self.free_builder(staff)
        entry = self.find_entry(staff)
        entry.building = best.building
        entry.manual = 0
        best.builders += 1
        return best.building, 0 if best.construction else 1

    def state(self):
        roster = "".join(" %d %d %d" % (e.status, e.building, e.manual) for e in self.entries)
        jobs = "".join(" %d %s" % (j.builders, ",".join(str(o) for o in j.owners)) for j in self.jobs)
        posted = "".join(" %d %d %d" % message for message in self.posted)
        return "| e%s | j%s | m%s" % (roster, jobs, posted)


def read_case(lines, at):
    head = lines[at].split()
    counts = [int(w) for w in head[-2:]]
    constructions = int(head[-3])
    entries = [Entry(lines[at + 1 + i].split()[1:]) for i in range(counts[0])]
    jobs = [Job(lines[at + 1 + counts[0] + i].split()[1:]) for i in range(counts[1])]
    return head, Manager(constructions, entries, jobs), at + 1 + counts[0] + counts[1]


def main():
    with open(sys.argv[1], encoding="ascii") as source:
        lines = source.read().splitlines()
    answers = []
    at = 0
    while at < len(lines):
        head, manager, at = read_case(lines, at)
        if head[0] == "assign":
            result = manager.assign()
            answers.append("assign %d %s" % (1 if result else 0, manager.state()))
        else:
            staff, kind, column, row = (int(w) for w in head[1:5])
            building, job_kind = manager.find(staff, kind, column, row)
            answers.append("find %d %d %s" % (building, -1 if job_kind is None else job_kind, manager.state()))
    with open(sys.argv[2], "w", encoding="ascii") as out:
        out.write("".join(answer + "\n" for answer in answers))


if __name__ == "__main__":
    main()
