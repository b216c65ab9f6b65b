// The assignment engine: which registered builder works on which job, the
// player's orders, the builder's own search for a job, and the releases.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "foundation/Counter.h"
#include "object/GridGeometry.h"
#include "staff/ConstructionManager.h"
#include "staff/ConstructionManager_internal.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"

namespace tdm::staff {

namespace {

using namespace construction_detail;

// Places builders on construction and demolition jobs and records each placing twice, in the
// roster entry's building and in the job's count of builders. AssignBuilders works over the whole
// roster in stages: it marks who is available, works out an even share, takes builders from
// crowded jobs, fills short ones and spreads the rest. AssignBuilderManually and FindJobForBuilder
// place one builder, releasing it first through FreeBuilderFromJob. Questions about the world go
// through AssignmentFacts; the overloads without it use LiveFacts. Share and cap are both reckoned
// from the job's count, so a placing that touched only the entry would skew later passes.
foundation::Counter assign_counter(counters::kConstructionAssign);
foundation::Counter free_of_job_counter(counters::kConstructionBuilderFreeBuilderOfJobCalls);

// The facts of the live world.
class LiveFacts final : public AssignmentFacts {
public:
    bool BuilderExists(std::int32_t staff) const override { return FindObject(staff) != nullptr; }
    bool HomeExists(std::int32_t staff) const override { return Home(staff) != nullptr; }
    bool FitForWork(std::int32_t staff) const override {
        const Staff* member = AsStaff(FindObject(staff));
        const building::Building* home = Home(staff);
        // The home test has to come first: Home gives null when the staff member is missing, so a
        // home that was found proves that member can be dereferenced.
        if (home == nullptr || !member->IsInShift() || !home->IsOpen() ||
            member->state == kBuilderUnassignableState) {
            return false;
        }
        // Staff that is not a Builder object has no in_hut to test and passes on the checks above
        // alone.
        const auto* builder = dynamic_cast<const Builder*>(member);
        return builder == nullptr || builder->in_hut == 0;
    }
    bool BuilderNumber(std::int32_t staff, std::int32_t& number) const override {
        const auto* builder = dynamic_cast<const Builder*>(FindObject(staff));
        if (builder == nullptr) {
            return false;
        }
        // number is written only on success; on false the caller's variable keeps its old value.
        number = builder->number;
        return true;
    }
    bool SiteExists(std::int32_t building) const override {
        return DefinitionOf(FindBuilding(building)) != nullptr;
    }
    float BuilderCap(std::int32_t building) const override {
        // Dereferences the definition without a test, so SiteExists must have returned true for
        // this building first. SiteTile relies on the same check for the building itself.
        return DefinitionOf(FindBuilding(building))->max_builders;
    }
    object::TileCoord SiteTile(std::int32_t building) const override {
        return FindBuilding(building)->GetTile();
    }
    object::TileCoord PointTile(object::WorldPoint point) const override {
        return object::UnpackTile(object::WorldPointToTile(point.x, point.y));
    }
    void Post(object::Message& message) override { PostMessage(message); }

private:
    static const building::Building* Home(std::int32_t staff) {
        const Staff* member = AsStaff(FindObject(staff));
        return member != nullptr ? FindBuilding(member->home) : nullptr;
    }
};

// Whether a job's builders have reached the cap (compared as doubles, so
// a NaN cap never blocks).
bool AtCap(std::uint32_t builders, float cap) {
    // The cap may be a fraction: with a cap of 2.5, two builders are below it and a third is let
    // in, then 3 >= 2.5 closes the job.
    return static_cast<double>(builders) >= static_cast<double>(cap);
}
bool AtCap(const ConstructionJob& job, float cap) {
    return AtCap(job.builders, cap);
}

}  // namespace

// Does not look at the cap, the entry's earlier building or its manual flag. The caller must pass
// an entry without a building, or the earlier job would keep counting this builder.
void ConstructionManager::GiveJob(BuilderEntry& entry, ConstructionJob& job, AssignmentFacts& facts) {
    entry.building = job.building;
    ++job.builders;
    // The builder's own id fills both of the first two arguments. A job that is not under
    // construction is announced as a demolition, so the caller settles beforehand that one of the
    // two applies.
    object::Message message =
        MessageTo(entry.staff, entry.staff,
                  job.under_construction ? construction_codes::kConstruct : construction_codes::kDemolish,
                  job.building);
    facts.Post(message);
}

bool ConstructionManager::AssignBuilders() {
    LiveFacts facts;
    return AssignBuilders(facts);
}

bool ConstructionManager::AssignBuilders(AssignmentFacts& facts) {
    const std::int32_t n = builder_count;
    // Tested before anything is changed, because the loops below index the roster array up to n. A
    // negative n passes and gives an empty span.
    if (n > kRosterSize) {
        return false;
    }
    const auto entries = [&] {
        return std::span<BuilderEntry>(builders.data(), static_cast<std::size_t>(std::max(n, 0)));
    };

    // Availability.
    std::uint32_t available = 0;
    bool home_missing = false;
    for (BuilderEntry& entry : entries()) {
        // One entry without a live builder stops the whole pass. Entries before it already have
        // their new status, but no builder has been moved yet.
        if (!facts.BuilderExists(entry.staff)) {
            return false;
        }
        if (!facts.HomeExists(entry.staff)) {
            // The loop runs on, so the other entries still get a fresh status and a missing
            // builder further down is still reported as false.
            home_missing = true;
            continue;
        }
        entry.status = kBuilderUnavailable;
        // A builder placed by the player stays unavailable, which keeps the later stages from
        // taking it off its job. Builders already at work count as available too, so the share
        // covers the whole fit workforce and not just the idle.
        if (!entry.manual && facts.FitForWork(entry.staff)) {
            entry.status = kBuilderAvailable;
            ++available;
        }
    }
    if (home_missing) {
        return true;
    }
    // Leaving here also keeps the divisions by constructions below from dividing by zero.
    if (constructions == 0) {
        for (BuilderEntry& entry : entries()) {
            entry.building = kNoBuilding;
        }
        return true;
    }

    // The share and the deficit.
    const auto sites = static_cast<std::uint32_t>(constructions);
    // With 7 available builders, 3 sites and jobs holding 0, 1 and 4, the share is 2 and the
    // remainder 1. The deficit is 2 + 1 = 3.
    std::uint32_t share = available / sites;
    if (share == 0) {
        share = 1;
    }
    const std::uint32_t remainder = available % sites;
    std::uint32_t deficit = 0;
    for (const auto& job : jobs) {
        if (!job->finished && job->builders < share) {
            deficit += share - job->builders;
        }
    }
    if (remainder > 1) {
        ++deficit;
    }

    // Reclaim the surplus of crowded jobs.
    for (const auto& job : jobs) {
        if (job->finished || job->builders <= share) {
            continue;
        }
        std::uint32_t excess = job->builders - share;
        // Stops once the deficit is used up, so a crowded job loses no more builders than are
        // wanted elsewhere. In the example the third job has an excess of 2 and gives up two
        // builders, leaving a deficit of 1. A freed entry stays available with no building, which
        // is what the filling loop looks for.
        for (std::int32_t i = 0; i < n && excess > 0 && deficit > 0; ++i) {
            const BuilderEntry& entry = builders[static_cast<std::size_t>(i)];
            if (entry.building == job->building && entry.status == kBuilderAvailable && !entry.manual) {
                FreeBuilderFromJob(entry.staff, facts);
                --excess;
                --deficit;
            }
        }
    }

    // Fill short jobs up to the share.
    for (const auto& job : jobs) {
        if (job->finished || job->builders >= share) {
            continue;
        }
        std::uint32_t wanted = share - job->builders;
        for (std::int32_t i = 0; i < n && wanted > 0; ++i) {
            BuilderEntry& entry = builders[static_cast<std::size_t>(i)];
            if (entry.building != kNoBuilding || entry.status != kBuilderAvailable || entry.manual) {
                continue;
            }
            // Asked only once a free builder has turned up, and needed before BuilderCap. A false
            // here ends the pass but keeps the placings made so far.
            if (!facts.SiteExists(job->building)) {
                return false;
            }
            // Tested again for each candidate, because GiveJob raises the count and may bring the
            // job to its cap partway through.
            if (AtCap(*job, facts.BuilderCap(job->building)) ||
                (!job->under_construction && !job->under_demolition)) {
                continue;
            }
            GiveJob(entry, *job, facts);
            --wanted;
        }
    }

    // Spread whoever is left.
    std::int64_t idle = std::count_if(entries().begin(), entries().end(), [](const BuilderEntry& entry) {
        return entry.status == kBuilderAvailable && entry.building == kNoBuilding;
    });
    // Rounded up so that any idle builder gives at least one extra place per job: 1 idle over 3
    // sites gives 1, and 4 idle give 2. Only an idle count of 0 gives 0.
    const auto extra =
        static_cast<std::int64_t>(std::ceil(static_cast<double>(idle) / static_cast<double>(constructions)));
    if (extra == 0) {
        return true;
    }
    const std::int64_t spread = static_cast<std::int64_t>(share) + extra;
    for (const auto& job : jobs) {
        if (job->finished || static_cast<std::int64_t>(job->builders) >= spread) {
            continue;
        }
        // Once nobody is idle the target falls back to the share. For a job already above the
        // share the signed result is negative, and the loop below does not run.
        std::int64_t wanted = (idle > 0 ? spread : static_cast<std::int64_t>(share)) - job->builders;
        if (!facts.SiteExists(job->building)) {
            return false;
        }
        if (AtCap(*job, facts.BuilderCap(job->building))) {
            continue;
        }
        for (std::int32_t i = 0; i < n && wanted > 0; ++i) {
            BuilderEntry& entry = builders[static_cast<std::size_t>(i)];
            // No test of manual is needed, since this pass gives the available status only to
            // entries without that flag.
            if (entry.building == kNoBuilding && entry.status == kBuilderAvailable) {
                GiveJob(entry, *job, facts);
                --wanted;
                --idle;
            }
        }
    }
    return true;
}

std::int32_t ConstructionManager::AssignBuilderManually(std::int32_t staff, std::int32_t building) {
    LiveFacts facts;
    return AssignBuilderManually(staff, building, facts);
}

// Returns 0 for a construction, 1 for a demolition and -1 for a refusal. The refusals come before
// the release, so a refused order leaves the builder in its earlier job. No message is posted
// here.
std::int32_t ConstructionManager::AssignBuilderManually(std::int32_t staff, std::int32_t building,
                                                        AssignmentFacts& facts) {
    assign_counter.Bump();
    ConstructionJob* job = FindJob(building);
    if (job == nullptr || job->finished) {
        return -1;
    }
    // The full count is used, the builder's own place included: an order to a job at its cap is
    // refused even if this builder already works there.
    if (!facts.SiteExists(building) || AtCap(*job, facts.BuilderCap(building))) {
        return -1;
    }
    if (FindBuilderEntry(staff) == nullptr) {
        return -1;
    }
    // One job at a time: the earlier one gives the builder up first.
    FreeBuilderFromJob(staff, facts);
    BuilderEntry& entry = *FindBuilderEntry(staff);
    // Must follow the release, which clears building and manual in this builder's entries and
    // would wipe the new order.
    entry.building = building;
    entry.manual = true;
    ++job->builders;
    return job->under_construction ? 0 : 1;
}

std::uint32_t ConstructionManager::OwnPlaces(std::int32_t staff, const ConstructionJob& job) const {
    // FreeBuilderFromJob takes a builder's places from the first job of each
    // of its entries' buildings only.
    const auto first = std::find_if(
        jobs.begin(), jobs.end(), [&](const auto& candidate) { return candidate->building == job.building; });
    if (first == jobs.end() || first->get() != &job) {
        return 0;
    }
    std::uint32_t places = 0;
    for (std::int32_t i = 0; i < ListedBuilders(); ++i) {
        const BuilderEntry& entry = builders[static_cast<std::size_t>(i)];
        // Entries are counted one by one because the release takes a place for each: a builder
        // listed twice on the same building holds 2.
        places += entry.staff == staff && entry.building == job.building ? 1u : 0u;
    }
    return places;
}

std::int32_t ConstructionManager::FindJobForBuilder(std::int32_t staff, object::WorldPoint position,
                                                    std::int32_t kind, std::int32_t& job_kind) {
    LiveFacts facts;
    return FindJobForBuilder(staff, position, kind, job_kind, facts);
}

// Picks the nearest job of the wanted kind with room and moves the builder there. It returns the
// building, or -1 when nothing fits or the builder is not on the roster; job_kind is written only
// on success.
std::int32_t ConstructionManager::FindJobForBuilder(std::int32_t staff, object::WorldPoint position,
                                                    std::int32_t kind, std::int32_t& job_kind,
                                                    AssignmentFacts& facts) {
    assign_counter.Bump();
    if (jobs.empty()) {
        return -1;
    }
    const object::TileCoord from = facts.PointTile(position);
    ConstructionJob* best = nullptr;
    // Also the outer limit: a site at this distance or beyond is not taken.
    std::int64_t best_distance = 999999;
    for (const auto& job : jobs) {
        // The builder gives its earlier place up before it takes the new
        // one, so its own place never counts against the cap: a builder
        // holding the last place of a job finds that job again.
        if (!facts.SiteExists(job->building) ||
            AtCap(job->builders - std::min(job->builders, OwnPlaces(staff, *job)),
                  facts.BuilderCap(job->building))) {
            continue;
        }
        // Kind 0 asks for constructions, 1 for demolitions and 2 for either; another value matches
        // nothing.
        const bool matches =
            kind == 2 || (kind == 0 && job->under_construction) || (kind == 1 && job->under_demolition);
        if (!matches) {
            continue;
        }
        const object::TileCoord tile = facts.SiteTile(job->building);
        // Column steps plus row steps: from (10, 4) to (7, 9) is 3 + 5 = 8. Both values are
        // widened before subtracting.
        const std::int64_t distance =
            std::llabs(static_cast<std::int64_t>(tile.column) - static_cast<std::int64_t>(from.column)) +
            std::llabs(static_cast<std::int64_t>(tile.row) - static_cast<std::int64_t>(from.row));
        // Strictly less, so of two equally near sites the one earlier in the list wins.
        if (distance < best_distance) {
            best = job.get();
            best_distance = distance;
        }
    }
    if (best == nullptr || FindBuilderEntry(staff) == nullptr) {
        return -1;
    }
    // best stays valid across the release, which changes counts and owners but not the job list.
    // If best is also the old job, its count drops here and is restored below.
    FreeBuilderFromJob(staff, facts);
    BuilderEntry& entry = *FindBuilderEntry(staff);
    entry.building = best->building;
    entry.manual = false;
    ++best->builders;
    job_kind = best->under_construction ? 0 : 1;
    return best->building;
}

bool ConstructionManager::BuilderFreeBuilderOfJob(std::int32_t staff) {
    free_of_job_counter.Bump();
    assign_counter.Bump();
    // ReleaseBuilder has the same guard but no result; here the caller learns whether the release
    // was carried out.
    if (builder_count > kRosterSize) {
        return false;
    }
    FreeBuilderFromJob(staff);
    return true;
}

void ConstructionManager::FreeBuilderFromJob(std::int32_t staff) {
    LiveFacts facts;
    FreeBuilderFromJob(staff, facts);
}

// Works in two passes: the first uses each entry's building to find the job and give back the
// place and the work points, the second clears the entries. A builder who is not listed changes
// nothing.
void ConstructionManager::FreeBuilderFromJob(std::int32_t staff, const AssignmentFacts& facts) {
    const std::int32_t listed = ListedBuilders();
    std::int32_t number = 0;
    const bool has_number = facts.BuilderNumber(staff, number);
    for (std::int32_t i = 0; i < listed; ++i) {
        const BuilderEntry& entry = builders[static_cast<std::size_t>(i)];
        if (entry.staff != staff) {
            continue;
        }
        const auto job = std::find_if(jobs.begin(), jobs.end(), [&](const auto& candidate) {
            return candidate->building == entry.building;
        });
        // With no job for this building there is no count to lower, but the entry is still cleared
        // in the second pass.
        if (job == jobs.end()) {
            continue;
        }
        // Never below 0: a count that wrapped round would block the job for good.
        if ((*job)->builders > 0) {
            --(*job)->builders;
        }
        // Work points are owned by the builder's number and not by its staff id. Without a number
        // the owners stay as they are.
        if (has_number) {
            std::replace((*job)->work_point_owners.begin(), (*job)->work_point_owners.end(), number,
                         kNoOwner);
        }
    }
    for (std::int32_t i = 0; i < listed; ++i) {
        BuilderEntry& entry = builders[static_cast<std::size_t>(i)];
        if (entry.staff == staff) {
            entry.building = kNoBuilding;
            entry.manual = false;
        }
    }
}

void ConstructionManager::ReleaseBuilder(std::int32_t staff) {
    assign_counter.Bump();
    if (builder_count > kRosterSize) {
        return;
    }
    FreeBuilderFromJob(staff);
}

}  // namespace tdm::staff
