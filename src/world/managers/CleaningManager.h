// The world's board of cleaning jobs.
//
// Litter, bins and toilets post jobs when they need cleaning; the player
// posts urgent jobs (calling a cleaner to an object) or sends a cleaner to
// one object (ClaimObject); cleaners, driven by their object script, take
// either the best-scored job near them or the most recent urgent one, report
// that they started, and give jobs back. The object panels read the status.
//
// Jobs are addressed by object id. Waiting jobs and taken ("active") jobs
// are kept in two lists in the order queued or taken; within each list an id
// stands at most once as long as jobs enter only through these operations,
// and one id may stand in both. A job whose object has gone stays until a
// best-scored search meets it. The manager touches the props' job flags
// (object/Prop.h) and reads the world only through the object manager, the
// grid and the managers' service slots (ManagerWorld for the game time,
// ManagerBuildings, ManagerScenery, object::BuildingServices for the
// behaviour).
//
// The world creates one manager and stores it in the game context's
// managerServices.cleaning slot; everything else reaches it there. Main
// thread only; no operation reports an error.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "object/BareTag.h"

namespace tdm::world {

struct CleaningJob {
    std::int32_t object = -1;
    std::uint32_t calls = 0;    // repeated requests while waiting
    float time_called = 0.0f;   // the game time when queued
    bool urgent = false;
};

struct ActiveCleaningJob {
    std::int32_t object = -1;
    bool cleaning = false;  // the cleaner reported that it started
    bool urgent = false;
};

// The kind of a job's object.
namespace cleaning_kind {
inline constexpr std::int32_t kNone = -1;
inline constexpr std::int32_t kLitter = 0;  // named "Litter"
inline constexpr std::int32_t kBin = 1;     // named "Bin"
inline constexpr std::int32_t kToilet = 2;  // a building whose behaviour is toilet (18)
}  // namespace cleaning_kind

enum class CleaningJobStatus : std::int32_t {
    NoCleaners = 1,
    NotNeeded = 2,
    Required = 3,
    OnRoute = 4,
    Cleaning = 5,
};

// The GUI text key of a status ("BI_CLEAN_NO_CLEANERS" ...).
const char* CleaningStatusTextKey(CleaningJobStatus status);

// The kind of the object with the id (toilet first, then the names); -1 for
// a missing object and for anything else.
std::int32_t CleaningJobKindOf(std::int32_t object);
// The same for an object in hand (no lookup by id).
std::int32_t CleaningJobKindOfObject(const object::Base& object);

// What AddUrgentJob touched: the waiting job, or the active job it marked
// urgent; exactly one is set.
struct CleaningJobConcerned {
    CleaningJob* waiting = nullptr;
    ActiveCleaningJob* active = nullptr;
};

class CleaningManager {
public:
    // A probe target: the declared member values only; no counter moves and
    // nothing registers it.
    explicit CleaningManager(object::BareTag) {}
    // A new manager with both lists empty and both counts 0.
    static std::unique_ptr<CleaningManager> Create();
    // Frees the manager; null is ignored.
    static void Destroy(std::unique_ptr<CleaningManager> manager);
    // The same empty manager for a test read of a save section: no counter,
    // registered nowhere; freed by its holder alone.
    static std::unique_ptr<CleaningManager> Bare();
    // Installs the test driver of "cleaning.manager-add-job"; returns true.
    static bool InstallTestDrivers();

    // Queues a normal job, or counts a repeated request of a waiting one.
    CleaningJob* AddJob(std::int32_t object);
    // Counts a repeated urgent request, upgrades a normal waiting job (moved
    // to the end), marks an active job urgent, or queues an urgent job.
    CleaningJobConcerned AddUrgentJob(std::int32_t object);
    // Appends an active job unless the object has one; returns the active job.
    ActiveCleaningJob* ClaimJob(std::int32_t object, bool urgent);
    // Removes the object's active job, if any (lowering active_count).
    void ReleaseJob(std::int32_t object);
    // Counts itself, then ReleaseJob.
    void CancelJob(std::int32_t object);
    // Removes the object's waiting job, if any.
    void RemoveJob(std::int32_t object);
    CleaningJobStatus GetJobStatus(std::int32_t object);
    // Marks the active job of an existing object as cleaning.
    void StartedCleaning(std::int32_t object);
    // Gives a taken job back: waiting again (urgent if it was), the prop no
    // longer cleaning-assigned.
    void DidNotClean(std::int32_t object);
    // Takes the most recently queued qualifying urgent job; -1 when none
    // (`kind` then untouched).
    std::int32_t FindUrgentJob(std::int32_t& kind, bool bins, bool litter, bool toilets);
    // Takes the best-scored job for a cleaner at the world point (x, y);
    // drops the jobs of objects that have gone; -1 when none.
    std::int32_t FindBestScoredJob(float x, float y, std::int32_t& kind, bool bins, bool litter, bool toilets);
    // A cleaner sent to one object takes its job: the object's kind, or -1
    // (nothing claimed) when it cannot be claimed or is of none of the kinds.
    std::int32_t ClaimObject(std::int32_t object);

    // Replaces both lists and both counts by those of the save section
    // "CleaningManager"; false with `error` set ("CleaningManager.<what>")
    // on a bad section, which leaves the manager as it was.
    bool Load(const nlohmann::json& section, std::string& error);

    std::list<CleaningJob> jobs;                // waiting, in the order queued
    std::int32_t cleanings = 0;                 // carried in the save only
    std::list<ActiveCleaningJob> active_jobs;   // taken, in the order taken
    std::int32_t active_count = 0;              // +1 per active job made, -1 per one removed

private:
    CleaningManager() = default;

    CleaningJob* FindWaiting(std::int32_t object);
    ActiveCleaningJob* FindActive(std::int32_t object);
    CleaningJob* Queue(std::int32_t object);
    CleaningJobConcerned QueueUrgent(std::int32_t object);
    ActiveCleaningJob* Claim(std::int32_t object, bool urgent);
    void Release(std::int32_t object);
    void Unqueue(std::int32_t object);
    std::int32_t Take(std::list<CleaningJob>::iterator job, bool urgent);
};

// The save section "CleaningManager": written in its field order (false, with
// `error` set, only for a value the writer refuses), and read as Load reads it.
[[nodiscard]] bool WriteCleaningManagerSection(const CleaningManager& manager, nlohmann::ordered_json& target, std::string& error);
[[nodiscard]] bool ReadCleaningManagerSection(const nlohmann::json& section, CleaningManager& manager, std::string& error);

// The world's cleaning manager, or null; the setter returns the pointer it replaced.
CleaningManager* GetCleaningManager();
CleaningManager* SetCleaningManager(CleaningManager* manager);

}  // namespace tdm::world
