// The work of the resort's mechanics: inspections and breakdown repairs of
// buildings, repairs of scenery, and watering of plants.
//
// Buildings post inspection and breakdown jobs, scenery posts repair jobs,
// the player's call-repair command posts an urgent job; a mechanic asks for
// the best job for its position (FindJob), is sent to a chosen object
// (ClaimObject), reports that it started, returns or releases the job, and
// from time to time asks whether a better job has come up. The object panels
// read an object's status; the world script reads the breakdown and
// vandalism counts.
//
// Jobs are addressed by object id: one object has at most one taken job and
// normally at most one waiting job. Waiting jobs stand in two queues,
// building jobs (types 0 and 2) and scenery jobs (types 1, and 3 when posted
// with AddJob), taken jobs in a third list, each in the order posted or taken.
// The choice among waiting jobs goes by urgency, by the type the mechanic
// asks for, and by squared distance between the objects' positions and the
// mechanic's position, summed in double precision.
//
// Every public operation counts each call once under its label, also when
// another operation of the manager calls it. The world creates one manager and
// stores it in the game context's managerServices.repair slot. Main thread
// only; no operation reports an error.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "object/BareTag.h"
#include "object/WorldPoint.h"

namespace tdm::object {
struct Prop;
}

namespace tdm::world {

// Job types: the enumerated save field "RepairManager.type".
namespace repair_type {
inline constexpr std::int32_t kInspection = 0;
inline constexpr std::int32_t kScenery = 1;
inline constexpr std::int32_t kBreakdown = 2;
inline constexpr std::int32_t kWatering = 3;
}  // namespace repair_type

struct RepairJob {
    std::int32_t object = -1;
    std::uint32_t calls = 0;   // posted again while waiting
    float distance = 0.0f;     // squared distance to the last search that looked at it
    float time_called = 0.0f;  // the game time when first posted
    bool urgent = false;
    std::int32_t type = 0;
};

struct ActiveRepairJob {
    std::int32_t object = -1;
    bool repairing = false;  // the mechanic started the work
    bool urgent = false;
    std::int32_t type = 0;
};

using RepairQueue = std::list<RepairJob>;

// The candidates of one search: the nearest urgent job (U), the nearest job
// of the asked type (T) and the nearest inspection (I), each with its queue.
struct RepairCandidates {
    struct Slot {
        RepairQueue* queue = nullptr;  // null: empty
        RepairQueue::iterator job;
        bool filled() const { return queue != nullptr; }
    };
    Slot urgent;
    Slot typed;
    Slot inspection;
};

// What AddJob touched or made: a waiting or a taken job; both null when the
// object does not exist.
struct RepairJobConcerned {
    RepairJob* waiting = nullptr;
    ActiveRepairJob* active = nullptr;
};

// The panels' statuses 0-6 (GetJobStatus never answers 1).
namespace repair_status {
inline constexpr std::int32_t kNoMechanics = 0;
inline constexpr std::int32_t kCantReach = 1;
inline constexpr std::int32_t kNotNeeded = 2;
inline constexpr std::int32_t kRepairRequired = 3;
inline constexpr std::int32_t kInspectionRequired = 4;
inline constexpr std::int32_t kMechanicComing = 5;
inline constexpr std::int32_t kRepairing = 6;
}  // namespace repair_status

// The GUI text key of a status; status 2 reads "BI_REPAIR_WAITING" when the
// prop's called_repairing or urgent_repairing flag is set. Empty for other values.
const char* RepairStatusTextKey(std::int32_t status, const object::Prop* prop);

class RepairManager {
public:
    // A probe target: the declared member values only; no counter moves and
    // nothing registers it.
    explicit RepairManager(object::BareTag) {}
    // A new manager: three empty lists, every count 0.
    static std::unique_ptr<RepairManager> Create();
    // Frees the manager; null is ignored.
    static void Destroy(std::unique_ptr<RepairManager> manager);
    // The same empty manager for a test read of a save section: no counter,
    // registered nowhere; freed by its holder alone.
    static std::unique_ptr<RepairManager> Bare();
    // Installs the drivers of "repair.manager-find-job",
    // "repair.manager-find-plant-to-water", "repair.manager-remove-job" and
    // "repair.manager-scan-jobs"; returns true.
    static bool InstallTestDrivers();

    RepairJobConcerned AddJob(std::int32_t object, std::int32_t type);
    void AddUrgentJob(std::int32_t object);
    // Makes a taken job unless the object has one.
    void ClaimJob(std::int32_t object, bool urgent, std::int32_t type);
    // The player sends a mechanic: the object id, or -1 when it cannot be taken.
    std::int32_t ClaimObject(std::int32_t object, std::int32_t& type);
    // Takes the best job for a mechanic at `position` asking for `asked`
    // (3: a plant within 200); the object id or -1.
    std::int32_t FindJob(const object::WorldPoint& position, std::int32_t asked, std::int32_t& type);
    // Takes a plant found without radius; its id or -1.
    std::int32_t FindWateringJob(const object::WorldPoint& position);
    // A plant to water (GameRand draws), taking nothing; its id or -1.
    std::int32_t FindPlantToWater(const object::WorldPoint& position, std::int32_t radius);
    // Trades the mechanic's current job for a better one: the new object id,
    // or -1 when it keeps its job (also when the current job's object is gone).
    std::int32_t LookForBetterJob(const object::WorldPoint& position, std::int32_t current, std::int32_t& type);
    // Fills the candidates (emptied first) and stores each considered job's distance.
    void ScanJobs(RepairCandidates& candidates, const object::WorldPoint& position, std::int32_t asked);
    void StartedJob(std::int32_t object);
    void ReleaseJob(std::int32_t object);
    // Gives the taken job back to the queue (except watering jobs), the prop
    // no longer repair-assigned.
    void ReturnJob(std::int32_t object, std::int32_t type);
    // Removes the object's first waiting job, the building queue first.
    void RemoveJob(std::int32_t object);
    std::int32_t GetJobStatus(std::int32_t object);
    // The type of the object's taken job, or -1.
    std::int32_t GetJobType(std::int32_t object);
    // Waiting breakdowns plus every waiting scenery job.
    std::int32_t CountUrgentJobs();

    // Replaces the lists and counts by those of the save section
    // "RepairManager"; false with `error` set ("RepairManager.<what>") on a
    // bad section, which leaves the manager as it was.
    bool Load(const nlohmann::json& section, std::string& error);

    RepairQueue building_jobs;
    RepairQueue scenery_jobs;
    std::list<ActiveRepairJob> active_jobs;
    std::int32_t breakdowns = 0;    // read as "BreakdownCount"
    std::int32_t vandalisms = 0;    // read as "VandalismCount"
    std::int32_t active_count = 0;  // taken jobs so far; never lowered

private:
    RepairManager() = default;

    ActiveRepairJob* FindActive(std::int32_t object);
    void DropActive(std::int32_t object);
    std::int32_t Take(const RepairCandidates::Slot& slot, bool urgent, std::int32_t& type);
};

// The save section "RepairManager": written in its field order (false, with
// `error` set, only for a value the writer refuses), and read as Load reads it.
[[nodiscard]] bool WriteRepairManagerSection(const RepairManager& manager, nlohmann::ordered_json& target, std::string& error);
[[nodiscard]] bool ReadRepairManagerSection(const nlohmann::json& section, RepairManager& manager, std::string& error);

// The world's repair manager, or null; the setter returns the pointer it replaced.
RepairManager* GetRepairManager();
RepairManager* SetRepairManager(RepairManager* manager);

}  // namespace tdm::world
