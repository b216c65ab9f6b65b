/*
 * Writes the construction manager's section: its jobs with their hoardings and work points, then
 * two totals and the listed part of the builder roster. The manager arrives as its base type and
 * is cast to the staff class that holds the data. ClassifyDumpLine counts the lines of this
 * section as construction until a "light_index" field turns up, so that name must not be used
 * here.
 */
#include <algorithm>

#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "staff/ConstructionManager.h"

namespace tdm::headless::dump {
namespace {

void VisitJob(WorldFieldCollector& c, const staff::ConstructionJob& job) {
    c.I32("building", job.building);
    c.I32("builders", static_cast<std::int32_t>(job.builders));
    c.I32("hoardings", static_cast<std::int32_t>(job.hoardings.size()));
    // The pieces follow their number, which is 0 for a job without hoardings.
    for (const staff::Hoarding& piece : job.hoardings) {
        c.I32("dir", piece.dir);
        c.I32("x", piece.x);
        c.I32("y", piece.y);
        c.I32("extra", piece.extra);
    }
    c.F32("construction_start", job.construction_start);
    c.F32("demolition_start", job.demolition_start);
    c.F32("construction_done", job.construction_done);
    c.F32("demolition_done", job.demolition_done);
    c.F32("construction_progress", job.construction_progress);
    c.F32("demolition_progress", job.demolition_progress);
    c.Flag("under_construction", job.under_construction);
    c.Flag("under_demolition", job.under_demolition);
    c.Flag("started", job.started);
    c.Flag("finished", job.finished);
    // Work points have no count line; their number shows only in how often the three fields
    // repeat.
    for (const staff::WorkPoint& point : job.work_points) {
        c.U32("work_points[].x", static_cast<std::uint32_t>(point.x));
        c.U32("work_points[].y", static_cast<std::uint32_t>(point.y));
        c.I32("work_points[].dir", point.dir);
    }
}

}  // namespace

void VisitConstruction(WorldFieldCollector& c, const world::WorldConstructionManager* part) {
    c.BeginSection("ConstructionManager");
    // The cast gives null both for a null part and for a part of another class, so the one check
    // below covers the two cases.
    const auto* manager = dynamic_cast<const staff::ConstructionManager*>(part);
    if (manager == nullptr) {
        return;
    }
    c.Count("jobs", manager->jobs.size());
    for (const auto& job : manager->jobs) {
        // Null entries are skipped but were counted above, so "jobs" can be higher than the number
        // of jobs that follow.
        if (job != nullptr) {
            VisitJob(c, *job);
        }
    }
    c.I32("constructions", manager->constructions);
    c.I32("builders", manager->builder_count);
    // The count is recorded as it stands, but the loop needs a value that fits the roster array. A
    // count of -1 lists nobody, and one above kRosterSize lists kRosterSize entries.
    const std::int32_t listed = std::clamp(manager->builder_count, 0, staff::kRosterSize);
    for (std::int32_t i = 0; i < listed; ++i) {
        const staff::BuilderEntry& entry = manager->builders[static_cast<std::size_t>(i)];
        c.I32("staff", entry.staff);
        c.I32("status", entry.status);
        c.U32("location", static_cast<std::uint32_t>(entry.location));
        c.I32("building", entry.building);
        c.Flag("manual", entry.manual);
    }
}

}  // namespace tdm::headless::dump
