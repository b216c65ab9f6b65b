/*
 * Writes the repair manager's section: the waiting jobs for buildings, those for scenery, the
 * active jobs and three totals. The job records carry no mark of their list, so the count line in
 * front, under the list's name, is what separates them.
 */
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "world/managers/RepairManager.h"

namespace tdm::headless::dump {
namespace {

// The name is the field name of the count, which is written even for an empty queue.
void VisitJobs(WorldFieldCollector& c, const char* name, const world::RepairQueue& jobs) {
    c.Count(name, jobs.size());
    for (const world::RepairJob& job : jobs) {
        c.I32("object", job.object);
        c.U32("calls", job.calls);
        c.F32("time_called", job.time_called);
        c.Flag("urgent", job.urgent);
        c.I32("type", job.type);
    }
}

}  // namespace

void VisitRepair(WorldFieldCollector& c, const world::RepairManager* repair) {
    c.BeginSection("RepairManager");
    if (repair == nullptr) {
        return;
    }
    VisitJobs(c, "building_jobs", repair->building_jobs);
    VisitJobs(c, "scenery_jobs", repair->scenery_jobs);
    // Active jobs have other fields than waiting ones, without calls or call time, so they do not
    // go through VisitJobs.
    c.Count("active_jobs", repair->active_jobs.size());
    for (const world::ActiveRepairJob& job : repair->active_jobs) {
        c.I32("object", job.object);
        c.Flag("repairing", job.repairing);
        c.Flag("urgent", job.urgent);
        c.I32("type", job.type);
    }
    c.I32("breakdowns", repair->breakdowns);
    c.I32("vandalisms", repair->vandalisms);
    c.I32("active_count", repair->active_count);
}

}  // namespace tdm::headless::dump
