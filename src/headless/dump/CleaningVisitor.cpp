/*
 * Writes the cleaning manager's waiting jobs, its active jobs and its two totals into a section of
 * their own. Both lists use the field names "object" and "urgent", so the count line before each
 * list is what tells a reader which one follows.
 */
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "world/managers/CleaningManager.h"

namespace tdm::headless::dump {

void VisitCleaning(WorldFieldCollector& c, const world::CleaningManager* cleaning) {
    c.BeginSection("CleaningManager");
    // The section is already open here, so a missing manager shows as a section without fields.
    if (cleaning == nullptr) {
        return;
    }
    c.Count("jobs", cleaning->jobs.size());
    for (const world::CleaningJob& job : cleaning->jobs) {
        c.I32("object", job.object);
        c.U32("calls", job.calls);
        c.F32("time_called", job.time_called);
        c.Flag("urgent", job.urgent);
    }
    c.Count("active_jobs", cleaning->active_jobs.size());
    for (const world::ActiveCleaningJob& job : cleaning->active_jobs) {
        c.I32("object", job.object);
        c.Flag("cleaning", job.cleaning);
        c.Flag("urgent", job.urgent);
    }
    c.I32("cleanings", cleaning->cleanings);
    c.I32("active_count", cleaning->active_count);
}

}  // namespace tdm::headless::dump
