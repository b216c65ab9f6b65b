/*
 * Moves cleaning jobs between a waiting list and an active list, both searched by object id. The
 * counted operations bump their counter on entry and then mostly work through uncounted private
 * helpers, so a compound operation such as DidNotClean does not count as several. A search picks a
 * waiting job, and Take turns it into an active one and flags the prop as assigned;
 * StartedCleaning and DidNotClean then report on that active job. Job pointers handed out point
 * into list nodes and last until that job is erased or the lists are replaced.
 */
#include "world/managers/CleaningManager.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/AsciiWord.h"
#include "foundation/Counter.h"
#include "object/BuildingServices.h"
#include "object/GridGeometry.h"
#include "object/Manager.h"
#include "object/Prop.h"
#include "world/managers/CleaningManagerDriver.h"
#include "world/managers/ManagerBuildings.h"
#include "world/managers/ManagerCounters.h"
#include "world/managers/ManagerLookups.h"
#include "world/managers/ManagerScenery.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world {

namespace {

using foundation::Counter;

Counter g_create{counters::kCleaningCreate};
Counter g_destroy{counters::kCleaningDestroy};
Counter g_add_job{counters::kCleaningAddJob};
Counter g_add_urgent_job{counters::kCleaningAddUrgentJob};
Counter g_claim_job{counters::kCleaningClaimJob};
Counter g_release_job{counters::kCleaningReleaseJob};
Counter g_cancel_job{counters::kCleaningCancelJob};
Counter g_remove_job{counters::kCleaningRemoveJob};
Counter g_get_job_status{counters::kCleaningGetJobStatus};
Counter g_started_cleaning{counters::kCleaningStartedCleaning};
Counter g_did_not_clean{counters::kCleaningDidNotClean};
Counter g_find_urgent_job{counters::kCleaningFindUrgentJob};
Counter g_find_best_scored_job{counters::kCleaningFindBestScoredJob};
Counter g_claim_object{counters::kCleaningClaimObject};

constexpr std::int32_t kToiletBehaviour = 18;
constexpr std::uint8_t kCleanerClass = 11;
// A job must score strictly below this to be chosen: litter 100049 tiles away scores 99999 and is
// passed over.
constexpr std::int32_t kNoBestScore = 99999;
// The bonuses are subtracted from the tile distance and the lowest score wins. A bin 30 tiles away
// scores -40, so litter must be within 9 tiles (-41) to beat it.
constexpr std::int32_t kLitterBonus = 50;
constexpr std::int32_t kBinBonus = 70;
constexpr std::int32_t kToiletBonus = 100;

// A name of under eight characters with A-Z folded and its ending zero, as
// the first bytes of an object's name hold it, and the mask of those bytes.
struct ShortName {
    std::uint64_t bytes = 0;
    std::uint64_t mask = 0;
};

// The loop runs one past the last character so that the ending zero is compared too; that is why
// seven characters is the limit. "Bin" gives the bytes b, i, n, 0 with four mask bytes set.
// Building both words from byte arrays keeps them in the same byte order as the word copied from
// an object's name.
constexpr ShortName ShortNameOf(std::string_view name) {
    std::array<unsigned char, 8> bytes{};
    std::array<unsigned char, 8> mask{};
    for (std::size_t i = 0; i <= name.size(); ++i) {
        bytes[i] = i < name.size() ? static_cast<unsigned char>(foundation::AsciiLower(name[i])) : 0;
        mask[i] = 0xFF;
    }
    return {std::bit_cast<std::uint64_t>(bytes), std::bit_cast<std::uint64_t>(mask)};
}

// With the ending zero inside the mask, "BIN" matches kBinName but "Bins" does not, and whatever
// follows the zero in the name is ignored.
constexpr ShortName kLitterName = ShortNameOf("Litter");
constexpr ShortName kBinName = ShortNameOf("Bin");

// The first eight bytes of the name with A-Z folded.
std::uint64_t FoldedNameStart(const object::Base& object) {
    // The copy below reads eight bytes whatever the length of the name, so the name array must be
    // at least that large.
    static_assert(sizeof object.name >= 8);
    std::uint64_t word = 0;
    std::memcpy(&word, object.name, sizeof word);
    return foundation::AsciiLowerWord(word);
}

// The name equals `wanted` with A-Z folded and ends there.
bool NameIs(std::uint64_t folded_start, ShortName wanted) { return (folded_start & wanted.mask) == wanted.bytes; }

bool IsLitter(const object::Base& object) { return NameIs(FoldedNameStart(object), kLitterName); }
bool IsBin(const object::Base& object) { return NameIs(FoldedNameStart(object), kBinName); }

// The class is tested first, so the behaviour is asked of buildings only. Without the building
// service nothing counts as a toilet.
bool IsToilet(const object::Base& object) {
    if (object.type != object::kBuildingClass) {
        return false;
    }
    const object::BuildingServices* buildings = object::GetBuildingServices();
    return buildings != nullptr && buildings->Behaviour(object) == kToiletBehaviour;
}

bool IsVandalised(const object::Base& object) {
    const ManagerScenery* scenery = GetManagerScenery();
    return object.type == object::kSceneryClass && scenery != nullptr && scenery->IsVandalised(object);
}

// No open construction or demolition job.
bool IsSettled(const object::Base& building) {
    // Without the buildings service every building counts as settled.
    const ManagerBuildings* buildings = GetManagerBuildings();
    return buildings == nullptr || (!buildings->HasBuildJob(building) && !buildings->HasDemolishJob(building));
}

// Column steps plus row steps: from (3, 4) to (10, 2) is 7 + 2 = 9. Widening before the
// subtraction keeps far-apart coordinates from overflowing.
std::int64_t TileDistance(object::TileCoord a, object::TileCoord b) {
    return std::llabs(static_cast<std::int64_t>(a.column) - static_cast<std::int64_t>(b.column)) +
           std::llabs(static_cast<std::int64_t>(a.row) - static_cast<std::int64_t>(b.row));
}

template <typename Job>
typename std::list<Job>::iterator FindIn(std::list<Job>& list, std::int32_t object) {
    auto it = list.begin();
    while (it != list.end() && it->object != object) {
        ++it;
    }
    return it;
}

// The counter driver is installed as a plain function pointer, which cannot carry the default
// observer argument, so this wrapper supplies it and drops the result.
void DriveAddJob(std::int32_t steps) { DriveCleaningManager(steps); }

}  // namespace

const char* CleaningStatusTextKey(CleaningJobStatus status) {
    switch (status) {
    case CleaningJobStatus::NoCleaners: return "BI_CLEAN_NO_CLEANERS";
    case CleaningJobStatus::NotNeeded: return "BI_CLEAN_NOT_NEEDED";
    case CleaningJobStatus::Required: return "BI_CLEAN_REQUIRED";
    case CleaningJobStatus::OnRoute: return "BI_CLEAN_ONROUTE";
    case CleaningJobStatus::Cleaning: return "BI_CLEAN_CLEANING";
    }
    // Reached only for a value outside the enumerators, for example one cast from an integer.
    return "";
}

std::int32_t CleaningJobKindOf(std::int32_t id) {
    const object::Base* object = FindWorldObject(id);
    return object != nullptr ? CleaningJobKindOfObject(*object) : cleaning_kind::kNone;
}

std::int32_t CleaningJobKindOfObject(const object::Base& object) {
    if (IsToilet(object)) {
        return cleaning_kind::kToilet;
    }
    const std::uint64_t name = FoldedNameStart(object);
    if (NameIs(name, kLitterName)) {
        return cleaning_kind::kLitter;
    }
    if (NameIs(name, kBinName)) {
        return cleaning_kind::kBin;
    }
    return cleaning_kind::kNone;
}

// The default constructor is private, out of reach of std::make_unique, hence the direct new
// inside a member.
std::unique_ptr<CleaningManager> CleaningManager::Create() {
    g_create.Bump();
    return std::unique_ptr<CleaningManager>(new CleaningManager());
}

std::unique_ptr<CleaningManager> CleaningManager::Bare() { return std::make_unique<CleaningManager>(object::kBare); }

void CleaningManager::Destroy(std::unique_ptr<CleaningManager> manager) {
    g_destroy.Bump();
    // The slot is cleared before the parameter frees the manager, or it would be left dangling. A
    // different manager in the slot stays registered.
    if (manager != nullptr && GetCleaningManager() == manager.get()) {
        SetCleaningManager(nullptr);
    }
}

bool CleaningManager::InstallTestDrivers() {
    foundation::SetCounterDriver(counters::kCleaningAddJob, &DriveAddJob);
    return true;
}

CleaningJob* CleaningManager::FindWaiting(std::int32_t object) {
    const auto it = FindIn(jobs, object);
    return it != jobs.end() ? &*it : nullptr;
}

ActiveCleaningJob* CleaningManager::FindActive(std::int32_t object) {
    const auto it = FindIn(active_jobs, object);
    return it != active_jobs.end() ? &*it : nullptr;
}

// The first request leaves calls at 0, so three requests give 2. A repeat keeps the job's place,
// time and urgent flag. The active list is not consulted, so an object being cleaned can also be
// queued.
CleaningJob* CleaningManager::Queue(std::int32_t object) {
    if (CleaningJob* job = FindWaiting(object)) {
        ++job->calls;
        return job;
    }
    return &jobs.emplace_back(CleaningJob{object, 0, WorldGameTime(), false});
}

// The waiting list is checked first: for an object in both lists the waiting job is the one
// upgraded, and its active job is left alone.
CleaningJobConcerned CleaningManager::QueueUrgent(std::int32_t object) {
    const auto waiting = FindIn(jobs, object);
    if (waiting != jobs.end()) {
        if (waiting->urgent) {
            ++waiting->calls;
            return {&*waiting, nullptr};
        }
        // The upgraded job is made anew at the end, with calls back at 0 and the current time. The
        // place matters because FindUrgentJob takes the last qualifying job in the list.
        jobs.erase(waiting);
    } else if (ActiveCleaningJob* active = FindActive(object)) {
        active->urgent = true;
        return {nullptr, active};
    }
    return {&jobs.emplace_back(CleaningJob{object, 0, WorldGameTime(), true}), nullptr};
}

// For an object already active the existing job comes back unchanged and `urgent` is ignored. The
// count rises only together with a new entry, as Release lowers it only when it erases one.
ActiveCleaningJob* CleaningManager::Claim(std::int32_t object, bool urgent) {
    if (ActiveCleaningJob* active = FindActive(object)) {
        return active;
    }
    ++active_count;
    return &active_jobs.emplace_back(ActiveCleaningJob{object, false, urgent});
}

void CleaningManager::Release(std::int32_t object) {
    const auto it = FindIn(active_jobs, object);
    if (it != active_jobs.end()) {
        active_jobs.erase(it);
        --active_count;
    }
}

void CleaningManager::Unqueue(std::int32_t object) {
    const auto it = FindIn(jobs, object);
    if (it != jobs.end()) {
        jobs.erase(it);
    }
}

// Requires a valid iterator into jobs, not end(). If the object is already active, that job keeps
// its own urgent flag and the waiting one is still removed.
std::int32_t CleaningManager::Take(std::list<CleaningJob>::iterator job, bool urgent) {
    // Copied because erasing the job below destroys the node it is read from.
    const std::int32_t object = job->object;
    Claim(object, urgent);
    if (object::Prop* prop = object::AsProp(FindWorldObject(object))) {
        prop->SetCleaningAssigned(true);
    }
    jobs.erase(job);
    return object;
}

CleaningJob* CleaningManager::AddJob(std::int32_t object) {
    g_add_job.Bump();
    return Queue(object);
}

CleaningJobConcerned CleaningManager::AddUrgentJob(std::int32_t object) {
    g_add_urgent_job.Bump();
    return QueueUrgent(object);
}

ActiveCleaningJob* CleaningManager::ClaimJob(std::int32_t object, bool urgent) {
    g_claim_job.Bump();
    return Claim(object, urgent);
}

void CleaningManager::ReleaseJob(std::int32_t object) {
    g_release_job.Bump();
    Release(object);
}

void CleaningManager::CancelJob(std::int32_t object) {
    g_cancel_job.Bump();
    ReleaseJob(object);
}

void CleaningManager::RemoveJob(std::int32_t object) {
    g_remove_job.Bump();
    Unqueue(object);
}

// The lack of cleaners outranks any job. The active list is asked before the waiting one, so an
// object in both reads as on route or cleaning, not as required.
CleaningJobStatus CleaningManager::GetJobStatus(std::int32_t object) {
    g_get_job_status.Bump();
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr || objects->CountOfType(kCleanerClass) == 0) {
        return CleaningJobStatus::NoCleaners;
    }
    if (const ActiveCleaningJob* active = FindActive(object)) {
        return active->cleaning ? CleaningJobStatus::Cleaning : CleaningJobStatus::OnRoute;
    }
    return FindWaiting(object) != nullptr ? CleaningJobStatus::Required : CleaningJobStatus::NotNeeded;
}

void CleaningManager::StartedCleaning(std::int32_t object) {
    g_started_cleaning.Bump();
    if (FindWorldObject(object) == nullptr) {
        return;
    }
    if (ActiveCleaningJob* active = FindActive(object)) {
        active->cleaning = true;
    }
}

// Also works for an object without an active job: it is then simply queued as a normal one.
void CleaningManager::DidNotClean(std::int32_t object) {
    g_did_not_clean.Bump();
    const ActiveCleaningJob* active = FindActive(object);
    // The flag has to be read before Release, which destroys the job `active` points to.
    const bool was_urgent = active != nullptr && active->urgent;
    Release(object);
    if (object::Prop* prop = object::AsProp(FindWorldObject(object))) {
        prop->SetCleaningAssigned(false);
    }
    // Queueing comes after Release on purpose. If the active job were still there, QueueUrgent
    // could merely mark it urgent, and Release would then drop it, leaving nothing queued.
    if (was_urgent) {
        QueueUrgent(object);
    } else {
        Queue(object);
    }
}

// Distance plays no part. The loop never stops early, so the last qualifying job wins, and jobs of
// missing objects are skipped rather than erased.
std::int32_t CleaningManager::FindUrgentJob(std::int32_t& kind, bool bins, bool litter, bool toilets) {
    g_find_urgent_job.Bump();
    auto chosen = jobs.end();
    for (auto it = jobs.begin(); it != jobs.end(); ++it) {
        // A job queued at game time 0 is not taken by this search, and neither is one whose time
        // is NaN, the only value that differs from itself.
        if (!it->urgent || it->time_called == 0.0f || it->time_called != it->time_called) {
            continue;
        }
        object::Prop* prop = object::AsProp(FindWorldObject(it->object));
        if (prop == nullptr || prop->IsCleaningAssigned()) {
            continue;
        }
        bool qualifies = false;
        if (IsBin(*prop)) {
            qualifies = bins && !IsVandalised(*prop) && !prop->IsRepairAssigned();
        } else if (prop->type == object::kBuildingClass) {
            qualifies = toilets && IsSettled(*prop);
        } else {
            qualifies = litter;
        }
        if (qualifies) {
            chosen = it;
        }
    }
    if (chosen == jobs.end()) {
        return object::kNoObject;
    }
    // The loop sorts objects only into bins, buildings and the rest, so the kind is looked up
    // here. This must precede Take, which erases the job `chosen` refers to.
    kind = CleaningJobKindOf(chosen->object);
    return Take(chosen, true);
}

// A single pass scores the waiting jobs and also prunes those whose object has gone, even when
// nothing is chosen. The urgent flag has no influence here, and a job taken this way becomes a
// normal active job.
std::int32_t CleaningManager::FindBestScoredJob(float x, float y, std::int32_t& kind, bool bins, bool litter,
                                                bool toilets) {
    g_find_best_scored_job.Bump();
    if (jobs.empty()) {
        return object::kNoObject;
    }
    const object::TileCoord cleaner = object::UnpackTile(object::WorldPointToTile(x, y));
    std::int64_t best_score = kNoBestScore;
    auto best = jobs.end();
    for (auto it = jobs.begin(); it != jobs.end();) {
        object::Base* found = FindWorldObject(it->object);
        if (found == nullptr) {
            // Erasing yields the next job, which is why the loop header does not advance. In a
            // std::list this leaves `best` valid, as it refers to another node.
            it = jobs.erase(it);
            continue;
        }
        object::Prop* prop = object::AsProp(found);
        // The object exists but is no prop, so its job is passed over and kept.
        if (prop == nullptr) {
            ++it;
            continue;
        }
        const std::int64_t distance = TileDistance(cleaner, prop->GetTile());
        std::int64_t score = 0;
        std::int32_t job_kind = cleaning_kind::kNone;
        bool eligible = false;
        if (IsLitter(*prop)) {
            score = distance - kLitterBonus;
            job_kind = cleaning_kind::kLitter;
            eligible = litter && !prop->IsCleaningAssigned();
        } else if (IsBin(*prop)) {
            score = distance - kBinBonus;
            job_kind = cleaning_kind::kBin;
            eligible = bins && !IsVandalised(*prop) && !prop->IsCleaningAssigned() && !prop->IsRepairAssigned();
        } else if (IsToilet(*prop)) {
            score = distance - kToiletBonus;
            job_kind = cleaning_kind::kToilet;
            eligible = toilets && IsSettled(*prop) && !prop->IsCleaningAssigned() && !prop->IsRepairAssigned();
        }
        // The strict comparison keeps the earlier queued job on a tie. `kind` is written only with
        // a new best, so it stays untouched when nothing is eligible.
        if (job_kind != cleaning_kind::kNone && eligible && score < best_score) {
            best_score = score;
            best = it;
            kind = job_kind;
        }
        ++it;
    }
    if (best == jobs.end()) {
        return object::kNoObject;
    }
    return Take(best, false);
}

// Each refusal comes before the first change, so a failed claim leaves lists and flags as they
// were. No waiting job is needed beforehand.
std::int32_t CleaningManager::ClaimObject(std::int32_t object) {
    g_claim_object.Bump();
    object::Prop* prop = object::AsProp(FindWorldObject(object));
    if (prop == nullptr || prop->IsCleaningAssigned() || prop->IsRepairAssigned()) {
        return object::kNoObject;
    }
    const std::int32_t kind = CleaningJobKindOf(object);
    if (kind == cleaning_kind::kNone) {
        return object::kNoObject;  // nothing is claimed for what no cleaner can clean
    }
    Claim(object, true);
    // Drops any waiting job for the object, which would otherwise remain queued beside the active
    // one.
    Unqueue(object);
    prop->SetCleaningOrdered(true);
    prop->SetCleaningAssigned(true);
    return kind;
}

CleaningManager* GetCleaningManager() { return game::GameContext::Get().managerServices.cleaning; }
CleaningManager* SetCleaningManager(CleaningManager* manager) {
    // Handing back the previous pointer lets a caller put it back later; the slot does not own the
    // manager.
    return std::exchange(game::GameContext::Get().managerServices.cleaning, manager);
}

}  // namespace tdm::world
