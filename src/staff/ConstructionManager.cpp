// The construction manager's jobs, their work and the builder roster.
#include "staff/ConstructionManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "staff/ConstructionManager_internal.h"
#include "staff/Staff.h"
#include "staff/StaffCounters.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/RepairManager.h"

namespace tdm::staff {

namespace {

// Keeps the list of building jobs and the builder roster, and counts the work of each site down to
// completion. Starting a construction or demolition opens a job, lays out its work points and
// normally runs AssignBuilders; AdvanceWork then lowers the remaining work and posts messages when
// it reaches zero. The job stays listed until a finishing step calls RemoveJob. Lookups by
// building go through FindJob, whose index is rebuilt on demand, so code that changes the list
// must mark the index stale. The constructions count must keep in step with the unfinished jobs.
foundation::Counter manager_counter(counters::kConstructionManager);
foundation::Counter queries_counter(counters::kConstructionQueries);
foundation::Counter add_builder_counter(counters::kConstructionAddBuilderCalls);
foundation::Counter remove_builder_counter(counters::kConstructionRemoveBuilderCalls);

// The behaviour value of a jetty, whose construction completes at once.
constexpr std::int32_t kJettyBehaviour = 30;
// The work one builder does in one second of game time.
constexpr float kWorkPerSecond = 0.01f;

// Progress as the queries give it: NaN and negatives (not -0.0) read 0,
// values above 1 read 1.
float ClampedProgress(float progress) {
    // NaN needs its own test because every comparison with it is false, so it would pass through
    // both range checks. AdvanceWork can produce one: with a total of 0, no work left and a delta
    // of 0 it divides 0 by 0.
    if (std::isnan(progress) || progress < 0.0f) {
        return 0.0f;
    }
    return progress > 1.0f ? 1.0f : progress;
}

}  // namespace

namespace construction_detail {

object::Base* FindObject(std::int32_t id) {
    const object::Manager* objects = game::GetObjectManager();
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

building::Building* FindBuilding(std::int32_t id) { return building::AsBuilding(FindObject(id)); }

// Accepts null, so callers can test the definition alone and cover both a missing building and a
// building without a definition.
const content::BuildingDefinition* DefinitionOf(const building::Building* building) {
    return building != nullptr ? building->definition : nullptr;
}

void PostMessage(object::Message& message) {
    // Without a handler the message is dropped silently; the sender gets no sign of it.
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->Post(message);
    }
}

void PostMessageDelayed(object::Message& message, float delay) {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->PostDelayed(message, delay);
    }
}

object::Message MessageTo(std::int32_t sender, std::int32_t receiver, std::int32_t type, std::int32_t data) {
    object::Message message;
    message.sender = sender;
    message.receiver = receiver;
    message.type = type;
    message.data = data;
    return message;
}

}  // namespace construction_detail

using namespace construction_detail;

foundation::Counter& ConstructionManagerCounter() { return manager_counter; }
foundation::Counter& ConstructionQueriesCounter() { return queries_counter; }

// Only the presence of a footprint is recorded, so an open job keeps no pointer into the
// definition.
JobParameters JobParametersOf(const content::BuildingDefinition& definition) {
    return {static_cast<std::uint32_t>(definition.build_time), static_cast<std::uint32_t>(definition.demolish_time),
            definition.footprint != nullptr};
}

ConstructionManager::ConstructionManager() { manager_counter.Bump(); }

ConstructionManager::~ConstructionManager() = default;

void ConstructionManager::Destroy(std::unique_ptr<ConstructionManager> manager) {
    manager_counter.Bump();
    if (manager != nullptr) {
        manager->jobs.clear();
    }
}

ConstructionManager* ConstructionManager::Get() {
    const world::World* world = game::GetWorld();
    // The cast gives null both for an empty part and for a manager of another type, so every
    // caller has to test the result.
    return world != nullptr ? dynamic_cast<ConstructionManager*>(world->construction()) : nullptr;
}

// --- Jobs ---

std::unique_ptr<ConstructionJob> ConstructionManager::NewJob() { return std::make_unique<ConstructionJob>(); }

// Appends even when the building already has a job; the older one then keeps answering lookups.
// The times go in as work still to do: a build_time of 2 gives construction_done 2.0 with progress
// 0.
ConstructionJob& ConstructionManager::OpenJob(std::int32_t building, const JobParameters& parameters) {
    std::unique_ptr<ConstructionJob> job = NewJob();
    job->building = building;
    job->construction_done = static_cast<float>(parameters.build_time);
    job->demolition_done = static_cast<float>(parameters.demolish_time);
    job->has_footprint = parameters.has_footprint;
    jobs.push_back(std::move(job));
    // Buffer and length alone would not reveal every change: removing one of three jobs and
    // opening another without a lookup between leaves both as they were.
    ForgetJobIndex();
    // The reference is to the heap object, not to the vector's slot, so it survives later growth
    // of the list.
    return *jobs.back();
}

ConstructionJob* ConstructionManager::FindJob(std::int32_t building) {
    return const_cast<ConstructionJob*>(std::as_const(*this).FindJob(building));
}

const ConstructionJob* ConstructionManager::FindJob(std::int32_t building) const {
    queries_counter.Bump();
    // The recorded buffer and length catch edits made directly on the public list, which do not
    // clear the fresh flag.
    if (!job_index_fresh_ || job_index_data_ != jobs.data() || job_index_size_ != jobs.size()) {
        job_index_.clear();
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            // emplace leaves an existing key alone, which keeps the first job of a building. Jobs
            // for buildings 7, 9, 7 give 7 at position 0 and 9 at position 1.
            job_index_.emplace(jobs[i]->building, i);
        }
        job_index_data_ = jobs.data();
        job_index_size_ = jobs.size();
        job_index_fresh_ = true;
    }
    const auto found = job_index_.find(building);
    if (found != job_index_.end()) {
        const ConstructionJob* job = jobs[found->second].get();
        // A job's building may have been changed in place since the index was made. The position
        // itself is in range, because the length was just compared.
        if (job->building == building) {
            return job;
        }
    }
    // No job in the index, or not the one it names: the list may have been
    // changed in place (by the tests' direct edits), so the walk answers.
    const auto first = std::find_if(jobs.begin(), jobs.end(), [building](const auto& entry) {
        return entry->building == building;
    });
    if (first == jobs.end()) {
        return nullptr;
    }
    job_index_fresh_ = false;  // the index missed a job: made again next time
    return first->get();
}

void ConstructionManager::RemoveJob(std::int32_t building) {
    manager_counter.Bump();
    const auto found = std::find_if(jobs.begin(), jobs.end(), [building](const auto& job) {
        return job->building == building;
    });
    if (found == jobs.end()) {
        return;
    }
    // Destroys the job and moves the later ones down a place, so references to this job dangle and
    // the indexed positions no longer fit.
    jobs.erase(found);
    ForgetJobIndex();
    // A job removed before its work completed (a jetty, a demolished site
    // still under construction) would otherwise stay counted for good.
    const auto open = static_cast<std::int32_t>(
        std::count_if(jobs.begin(), jobs.end(), [](const auto& job) { return !job->finished; }));
    // The count is only ever lowered here. With two unfinished jobs and a count of 2, removing one
    // gives 1. If the removed job had finished, AdvanceWork had already taken it off, so the
    // minimum does not subtract it twice.
    constructions = std::min(constructions, open);
}

bool ConstructionManager::StartConstruction(std::int32_t building_id) {
    building::Building* building = FindBuilding(building_id);
    const content::BuildingDefinition* definition = DefinitionOf(building);
    world::World* world = game::GetWorld();
    if (definition == nullptr) {
        return false;
    }
    // Buildings set up during world startup are completed by message below instead of by builders,
    // so they are not counted among the open constructions.
    const bool startup = world != nullptr && world->startup;
    if (!startup) {
        ++constructions;
    }
    ConstructionJob& job = OpenJob(building_id, JobParametersOf(*definition));
    // Set through the lookup, so the flag goes to the building's first job, the one AdvanceWork
    // will find. That is the new job unless an older one is still open.
    FindJob(building_id)->started = true;
    MarkSite(building_id);
    // Needs the job to exist already, since the work points are written into the job found by
    // building id, and comes before any builder is sent there.
    if (definition->footprint != nullptr) {
        LayOutWorkPoints(building_id);
    }
    job.under_construction = true;
    // No builders are sent in this case: the building gets a message to change its own state. A
    // jetty outside startup was counted above, and RemoveJob's minimum corrects the count when its
    // job goes.
    if (startup || definition->behavior == kJettyBehaviour) {
        object::Message complete = MessageTo(building_id, building_id, object::kChangeState, 0);
        PostMessage(complete);
    } else {
        AssignBuilders();
    }
    return true;
}

// Does not set the started flag. AdvanceWork leaves a job alone until SetJobStarted turns that
// flag on.
bool ConstructionManager::StartDemolition(std::int32_t building_id) {
    building::Building* building = FindBuilding(building_id);
    const content::BuildingDefinition* definition = DefinitionOf(building);
    if (definition == nullptr) {
        return false;
    }
    ConstructionJob& job = OpenJob(building_id, JobParametersOf(*definition));
    // Counted during startup too, unlike a construction, because a demolition has no shortcut past
    // the builders.
    ++constructions;
    if (definition->footprint != nullptr) {
        LayOutWorkPoints(building_id);
    }
    job.under_demolition = true;
    if (world::World* world = game::GetWorld(); world != nullptr) {
        // The building is named as the sender, which is where receivers of this code read which
        // building to let go of.
        object::Message let_go = MessageTo(building_id, 0, construction_codes::kLetGo, 0);
        world->PostMessageToHumans(let_go);
        // Drops pending repair and cleaning work, so neither manager keeps a job on a building
        // that is being pulled down.
        if (world->repair() != nullptr) {
            world->repair()->RemoveJob(building_id);
        }
        if (world->cleaning() != nullptr) {
            world->cleaning()->RemoveJob(building_id);
        }
    }
    // Phase 0 marks the start of the demolition on the grid; the finishing step stamps the same
    // kind with phase 1.
    if (definition->footprint != nullptr) {
        StampFootprint(building->GetTile(), 0, 3, building_id);
    }
    if (SiteRedraw* redraw = GetSiteRedraw(); redraw != nullptr) {
        redraw->QueueRebuildRect(building->GetScreenRect());
    }
    // Comes last so that the assignment sees the job with its demolition flag and work points set.
    // Its result does not affect the return value.
    AssignBuilders();
    return true;
}

void ConstructionManager::FinishConstruction(std::int32_t building) {
    RunSiteStep(building, SiteStep::kFinishConstruction);
}

void ConstructionManager::FinishDemolition(std::int32_t building) {
    RunSiteStep(building, SiteStep::kFinishDemolition);
}

// Each call is one builder's share, so several builders on a site speed it up by each calling
// this. At 0.01 work per second, a build_time of 1 takes one builder about 100 game seconds and
// four builders about 25.
bool ConstructionManager::AdvanceWork(std::int32_t building_id) {
    const object::Base* object = FindObject(building_id);
    if (object == nullptr) {
        return true;
    }
    const content::BuildingDefinition* definition = DefinitionOf(building::AsBuilding(object));
    ConstructionJob* job = FindJob(building_id);
    if (job == nullptr || !job->started) {
        return true;
    }
    if (definition == nullptr) {
        return false;
    }
    // A job that is not under construction is worked as a demolition, whatever its other flag
    // says.
    const bool construction = job->under_construction;
    const std::uint32_t total = static_cast<std::uint32_t>(construction ? definition->build_time
                                                                         : definition->demolish_time);
    // References, so the arithmetic below updates whichever pair of fields belongs to this kind of
    // work.
    float& done = construction ? job->construction_done : job->demolition_done;
    float& progress = construction ? job->construction_progress : job->demolition_progress;
    const world::World* world = game::GetWorld();
    // Without a world no time passes: the remaining work stays the same, though a job already at
    // zero can still complete.
    const double delta = world != nullptr ? static_cast<double>(world->clock.delta_time) : 0.0;
    // With a total of 2, 1.5 left and a delta of 1 second, 1.49 remains and progress becomes 1 -
    // 1.49 / 2 = 0.255.
    const double remaining = static_cast<double>(done) - delta * static_cast<double>(kWorkPerSecond);
    done = static_cast<float>(remaining);
    progress = static_cast<float>(1.0 - remaining / static_cast<double>(total));
    // The finished flag makes completion happen once. Other builders may still call afterwards and
    // push the remainder below zero; progress then passes 1, which the queries clamp.
    if (job->finished || done > 0.0f) {
        return true;
    }
    // Set before any message goes out, so a call made while one is being handled cannot complete
    // the job a second time.
    job->finished = true;
    // Limits the loop to the array if the count is too large; a negative count simply gives no
    // iterations.
    const std::int32_t listed = std::min(builder_count, kRosterSize);
    for (std::int32_t i = 0; i < listed; ++i) {
        const BuilderEntry& entry = builders[static_cast<std::size_t>(i)];
        // Reaches builders sent by the player as well as those the engine assigned. The entries
        // keep their building here; freeing them is a separate step.
        if (entry.building == building_id) {
            object::Message done_message = MessageTo(entry.staff, entry.staff, construction_codes::kSiteDone, 0);
            PostMessage(done_message);
        }
    }
    // With a count beyond the roster, the listed builders have been told by now, but the open
    // count is unchanged and the building gets no message.
    if (builder_count > kRosterSize) {
        return false;
    }
    // Taken off at completion, while the job itself stays listed until the building's finishing
    // step removes it.
    --constructions;
    if (construction) {
        object::Message built =
            MessageTo(building_id, building_id, construction_codes::kBuildersLeft, construction_codes::kConstruct);
        PostMessage(built);
    } else {
        object::Message pulled_down =
            MessageTo(building_id, building_id, construction_codes::kBuildersLeft, construction_codes::kDemolish);
        // Either bit of the mask is enough: a build_on_mask of 4 gives 4 & 0xC = 4 and the 11
        // second delay, while 3 gives 0 and a delay of zero.
        const bool water = (definition->build_on_mask & kWaterTerrainMask) != 0;
        PostMessageDelayed(pulled_down, water ? kWaterDemolitionDelay : 0.0f);
    }
    return true;
}

void ConstructionManager::SetJobStarted(std::int32_t building, bool started) {
    manager_counter.Bump();
    if (ConstructionJob* job = FindJob(building); job != nullptr) {
        job->started = started;
    }
}

bool ConstructionManager::IsJobStarted(std::int32_t building) const {
    queries_counter.Bump();
    const ConstructionJob* job = FindJob(building);
    return job != nullptr && job->started;
}

float ConstructionManager::IsUnderConstruction(std::int32_t building) const {
    queries_counter.Bump();
    // The object is looked up first, so a job left behind by a building that no longer exists
    // reads as not under construction.
    const ConstructionJob* job = FindObject(building) != nullptr ? FindJob(building) : nullptr;
    return job != nullptr && job->under_construction ? 1.0f : 0.0f;
}

float ConstructionManager::IsUnderDemolition(std::int32_t building) const {
    queries_counter.Bump();
    const ConstructionJob* job = FindObject(building) != nullptr ? FindJob(building) : nullptr;
    return job != nullptr && job->under_demolition ? 1.0f : 0.0f;
}

float ConstructionManager::GetConstructionProgress(std::int32_t building) const {
    queries_counter.Bump();
    // Without an object or a job the answer is 1, complete, whereas a job just opened reads 0.
    const ConstructionJob* job = FindObject(building) != nullptr ? FindJob(building) : nullptr;
    return job != nullptr ? ClampedProgress(job->construction_progress) : 1.0f;
}

float ConstructionManager::GetDemolitionProgress(std::int32_t building) const {
    queries_counter.Bump();
    // Reads the demolition field whatever the job's kind, so a site under construction gives its
    // untouched 0 here, not 1.
    const ConstructionJob* job = FindObject(building) != nullptr ? FindJob(building) : nullptr;
    return job != nullptr ? ClampedProgress(job->demolition_progress) : 1.0f;
}

std::int32_t ConstructionManager::CountJobs(std::int32_t kind) const {
    queries_counter.Bump();
    // Finished jobs still waiting for removal are included, so kind 2 can exceed the constructions
    // count.
    return static_cast<std::int32_t>(std::count_if(jobs.begin(), jobs.end(), [kind](const auto& job) {
        switch (kind) {
        case 0: return job->under_construction;
        case 1: return job->under_demolition;
        case 2: return true;
        default: return false;
        }
    }));
}

// --- Roster ---

std::int32_t ConstructionManager::ListedBuilders() const { return std::clamp(builder_count, 0, kRosterSize); }

BuilderEntry* ConstructionManager::FindBuilderEntry(std::int32_t staff) {
    return const_cast<BuilderEntry*>(std::as_const(*this).FindBuilderEntry(staff));
}

const BuilderEntry* ConstructionManager::FindBuilderEntry(std::int32_t staff) const {
    // Stops at the listed entries, because the unused slots are zeroed and a search for id 0 would
    // otherwise match one of them.
    const auto end = builders.begin() + ListedBuilders();
    const auto found = std::find_if(builders.begin(), end, [staff](const BuilderEntry& e) { return e.staff == staff; });
    return found != end ? &*found : nullptr;
}

bool ConstructionManager::AddBuilder(std::int32_t staff) {
    add_builder_counter.Bump();
    manager_counter.Bump();
    // Checked before the search for a duplicate, so with a full roster even a builder already
    // listed gets false and no assignment runs.
    if (builder_count >= kRosterSize) {
        return false;
    }
    // A second entry of one builder would outlive the builder: RemoveBuilder
    // takes one, and the stale one would stop every later assignment run.
    if (FindBuilderEntry(staff) == nullptr) {
        // A negative count is treated as empty: with -1 the entry goes into slot 0 and the count
        // becomes 1.
        builders[static_cast<std::size_t>(std::max(builder_count, 0))] = {staff, kBuilderAvailable, 0, kNoBuilding,
                                                                          false};
        builder_count = std::max(builder_count, 0) + 1;
    }
    AssignBuilders();
    return true;
}

bool ConstructionManager::RemoveBuilder(std::int32_t staff) {
    remove_builder_counter.Bump();
    manager_counter.Bump();
    // An empty roster is refused as well as a broken count, and in both cases the assignment does
    // not run.
    if (builder_count < 1 || builder_count > kRosterSize) {
        return false;
    }
    if (FindBuilderEntry(staff) != nullptr) {
        // Must come before the entry is dropped, since the entry is what tells which job loses a
        // builder and whose work points to free.
        FreeBuilderFromJob(staff);
        const auto end = builders.begin() + builder_count;
        // Takes out every entry of the id and keeps the others in order. Staff 5, 8, 5 becomes 8
        // with a count of 1, and the two slots behind it are cleared.
        const auto kept = std::remove_if(builders.begin(), end, [staff](const BuilderEntry& e) {
            return e.staff == staff;
        });
        // remove_if leaves old values behind the kept entries; resetting them keeps unused slots
        // blank, which Dump would otherwise show.
        std::fill(kept, end, BuilderEntry{});
        builder_count = static_cast<std::int32_t>(kept - builders.begin());
    }
    // The place just given up may now go to another builder. This also runs when the id was not
    // registered.
    AssignBuilders();
    return true;
}

std::int32_t ConstructionManager::CountAvailableBuilders() const {
    queries_counter.Bump();
    std::int32_t available = 0;
    for (std::int32_t i = 0; i < ListedBuilders(); ++i) {
        const Staff* staff = AsStaff(FindObject(builders[static_cast<std::size_t>(i)].staff));
        const building::Building* home = staff != nullptr ? FindBuilding(staff->home) : nullptr;
        // Neither the entry's status nor its current job is consulted, so a builder already at
        // work on a site still counts as available.
        if (home != nullptr && staff->IsInShift() && home->IsOpen()) {
            ++available;
        }
    }
    return available;
}

std::int32_t ConstructionManager::GetBuilderLocation(std::int32_t staff) const {
    queries_counter.Bump();
    const BuilderEntry* entry = FindBuilderEntry(staff);
    return entry != nullptr ? entry->location : -1;
}

void ConstructionManager::SetBuilderLocation(std::int32_t staff, std::int32_t location) {
    manager_counter.Bump();
    if (BuilderEntry* entry = FindBuilderEntry(staff); entry != nullptr) {
        entry->location = location;
    }
}

// --- Dump ---

std::string ConstructionManager::Dump() const {
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line, "constructions %d builders %d\n", constructions, builder_count);
    out += line;
    for (const auto& job : jobs) {
        // The %a format writes floats in hexadecimal without rounding, so two dumps differ even
        // when a value differs only in its last bit. snprintf cuts a line that would not fit the
        // buffer.
        std::snprintf(line, sizeof line,
                      "job %d builders %u times %a %a done %a %a progress %a %a flags %d%d%d%d%d hoardings %zu\n",
                      job->building, job->builders, job->construction_start, job->demolition_start,
                      job->construction_done, job->demolition_done, job->construction_progress,
                      job->demolition_progress, job->under_construction, job->under_demolition, job->started,
                      job->finished, job->has_footprint, job->hoardings.size());
        out += line;
        for (const Hoarding& h : job->hoardings) {
            std::snprintf(line, sizeof line, " hoarding %d %d %d %d\n", h.dir, h.x, h.y, h.extra);
            out += line;
        }
        for (std::size_t i = 0; i < kWorkPointCount; ++i) {
            const WorkPoint& p = job->work_points[i];
            std::snprintf(line, sizeof line, " point %d %d %d owner %d\n", p.x, p.y, p.dir,
                          job->work_point_owners[i]);
            out += line;
        }
    }
    // Goes through all 50 slots and not just the listed ones, so stale data behind the count shows
    // up in a comparison.
    for (const BuilderEntry& e : builders) {
        std::snprintf(line, sizeof line, "builder %d %d %d %d %d\n", e.staff, e.status, e.location, e.building,
                      e.manual);
        out += line;
    }
    return out;
}

}  // namespace tdm::staff
