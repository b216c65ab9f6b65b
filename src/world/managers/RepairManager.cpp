#include "world/managers/RepairManager.h"

#include <cmath>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "object/Manager.h"
#include "object/Prop.h"
#include "world/managers/ManagerCounters.h"
#include "world/managers/ManagerLookups.h"
#include "world/managers/ManagerScenery.h"
#include "world/managers/ManagerWorld.h"
#include "world/managers/RepairManagerDrivers.h"

namespace tdm::world {

namespace {

using foundation::Counter;

Counter g_create{counters::kRepairCreate};
Counter g_destroy{counters::kRepairDestroy};
Counter g_add_job{counters::kRepairAddJob};
Counter g_add_urgent_job{counters::kRepairAddUrgentJob};
Counter g_claim_job{counters::kRepairClaimJob};
Counter g_claim_object{counters::kRepairClaimObject};
Counter g_find_job{counters::kRepairFindJob};
Counter g_find_watering_job{counters::kRepairFindWateringJob};
Counter g_find_plant_to_water{counters::kRepairFindPlantToWater};
Counter g_look_for_better_job{counters::kRepairLookForBetterJob};
Counter g_scan_jobs{counters::kRepairScanJobs};
Counter g_started_job{counters::kRepairStartedJob};
Counter g_release_job{counters::kRepairReleaseJob};
Counter g_return_job{counters::kRepairReturnJob};
Counter g_remove_job{counters::kRepairRemoveJob};
Counter g_get_job_status{counters::kRepairGetJobStatus};
Counter g_get_job_type{counters::kRepairGetJobType};
Counter g_count_urgent_jobs{counters::kRepairCountUrgentJobs};

constexpr std::uint8_t kMechanicClass = 8;
constexpr float kOldEnough = 5.0f;  // game seconds a job waits before it is a candidate
constexpr std::int32_t kPlantSearchRadius = 200;
constexpr double kFarPlant = 150.0;
constexpr double kNearPlant = 120.0;

double SquaredDistance(const object::WorldPoint& a, const object::WorldPoint& b) {
    const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    const double dz = static_cast<double>(a.z) - static_cast<double>(b.z);
    return dx * dx + dy * dy + dz * dz;
}

// Types 1 and 3 wait with the scenery, 0 and 2 with the buildings.
bool IsSceneryType(std::int32_t type) { return (static_cast<std::uint32_t>(type) & ~2u) != 0; }

RepairQueue::iterator FindIn(RepairQueue& queue, std::int32_t object) {
    auto it = queue.begin();
    while (it != queue.end() && it->object != object) {
        ++it;
    }
    return it;
}

bool NeedsWatering(const object::Base& object) {
    const ManagerScenery* scenery = GetManagerScenery();
    return object.type == object::kSceneryClass && scenery != nullptr && scenery->NeedsWatering(object);
}

}  // namespace

const char* RepairStatusTextKey(std::int32_t status, const object::Prop* prop) {
    switch (status) {
    case repair_status::kNoMechanics: return "BI_REPAIR_NO_MECHANICS";
    case repair_status::kCantReach: return "BI_REPAIR_CANT_REACH";
    case repair_status::kNotNeeded:
        return prop != nullptr && (prop->called_repairing || prop->urgent_repairing) ? "BI_REPAIR_WAITING"
                                                                                     : "BI_REPAIR_NOT_NEEDED";
    case repair_status::kRepairRequired: return "BI_REPAIR_REQUIRED";
    case repair_status::kInspectionRequired: return "BI_INSPECT_REQUIRED";
    case repair_status::kMechanicComing: return "BI_REPAIR_MECHANIC_COMING";
    case repair_status::kRepairing: return "BI_REPAIR_REPAIRING";
    default: return "";
    }
}

std::unique_ptr<RepairManager> RepairManager::Create() {
    g_create.Bump();
    return std::unique_ptr<RepairManager>(new RepairManager());
}

std::unique_ptr<RepairManager> RepairManager::Bare() { return std::make_unique<RepairManager>(object::kBare); }

void RepairManager::Destroy(std::unique_ptr<RepairManager> manager) {
    g_destroy.Bump();
    if (manager != nullptr && GetRepairManager() == manager.get()) {
        SetRepairManager(nullptr);
    }
}

bool RepairManager::InstallTestDrivers() {
    foundation::SetCounterDriver(counters::kRepairFindJob, [](std::int32_t n) { DriveRepairFindJob(n); });
    foundation::SetCounterDriver(counters::kRepairFindPlantToWater,
                                 [](std::int32_t n) { DriveRepairFindPlantToWater(n); });
    foundation::SetCounterDriver(counters::kRepairRemoveJob, [](std::int32_t n) { DriveRepairRemoveJob(n); });
    foundation::SetCounterDriver(counters::kRepairScanJobs, [](std::int32_t n) { DriveRepairScanJobs(n); });
    return true;
}

ActiveRepairJob* RepairManager::FindActive(std::int32_t object) {
    for (ActiveRepairJob& job : active_jobs) {
        if (job.object == object) {
            return &job;
        }
    }
    return nullptr;
}

void RepairManager::DropActive(std::int32_t object) {
    for (auto it = active_jobs.begin(); it != active_jobs.end(); ++it) {
        if (it->object == object) {
            active_jobs.erase(it);
            return;
        }
    }
}

RepairJobConcerned RepairManager::AddJob(std::int32_t object, std::int32_t type) {
    g_add_job.Bump();
    if (FindWorldObject(object) == nullptr) {
        return {};
    }
    RepairQueue& queue = IsSceneryType(type) ? scenery_jobs : building_jobs;
    if (ActiveRepairJob* active = FindActive(object)) {
        if (static_cast<std::uint32_t>(type) > static_cast<std::uint32_t>(active->type)) {
            active->type = type;
        }
        return {nullptr, active};
    }
    if (const auto waiting = FindIn(queue, object); waiting != queue.end()) {
        if (waiting->type == repair_type::kInspection && type == repair_type::kBreakdown) {
            waiting->type = repair_type::kBreakdown;
        }
        ++waiting->calls;
        return {&*waiting, nullptr};
    }
    return {&queue.emplace_back(RepairJob{object, 0, 0.0f, WorldGameTime(), false, type}), nullptr};
}

void RepairManager::AddUrgentJob(std::int32_t object) {
    g_add_urgent_job.Bump();
    const object::Base* found = FindWorldObject(object);
    if (found == nullptr) {
        return;
    }
    const bool building = found->type == object::kBuildingClass;
    const std::int32_t type = building ? repair_type::kBreakdown : repair_type::kScenery;
    RepairQueue& queue = building ? building_jobs : scenery_jobs;
    if (ActiveRepairJob* active = FindActive(object)) {
        active->urgent = true;
        if (active->type < type) {
            active->type = type;
        }
        return;
    }
    if (const auto waiting = FindIn(queue, object); waiting != queue.end()) {
        if (!waiting->urgent) {
            waiting->urgent = true;
            waiting->type = type;
        }
        ++waiting->calls;
        return;
    }
    queue.emplace_back(RepairJob{object, 0, 0.0f, WorldGameTime(), true, type});
}

void RepairManager::ClaimJob(std::int32_t object, bool urgent, std::int32_t type) {
    g_claim_job.Bump();
    if (FindActive(object) != nullptr) {
        return;
    }
    ++active_count;
    active_jobs.push_back(ActiveRepairJob{object, false, urgent, type});
}

std::int32_t RepairManager::ClaimObject(std::int32_t object, std::int32_t& type) {
    g_claim_object.Bump();
    object::Prop* prop = object::AsProp(FindWorldObject(object));
    if (prop == nullptr || prop->IsCleaningAssigned() || prop->IsRepairAssigned()) {
        return object::kNoObject;
    }
    if (NeedsWatering(*prop)) {
        ClaimJob(object, true, repair_type::kWatering);
        type = repair_type::kWatering;  // a waiting job of the plant stays queued
    } else {
        const bool building = prop->type == object::kBuildingClass;
        const std::int32_t kind = building ? repair_type::kBreakdown : repair_type::kScenery;
        RepairQueue& queue = building ? building_jobs : scenery_jobs;
        ClaimJob(object, true, kind);
        if (const auto waiting = FindIn(queue, object); waiting != queue.end()) {
            type = waiting->type;
            queue.erase(waiting);
        } else {
            type = kind;
        }
    }
    prop->SetRepairOrdered(true);
    prop->SetRepairAssigned(true);
    return object;
}

void RepairManager::ScanJobs(RepairCandidates& candidates, const object::WorldPoint& position, std::int32_t asked) {
    g_scan_jobs.Bump();
    candidates = {};
    const float now = WorldGameTime();
    const auto old_enough = [now](const RepairJob& job) { return now - job.time_called > kOldEnough; };
    const auto consider = [&position](RepairCandidates::Slot& slot, RepairQueue& queue, RepairQueue::iterator job,
                                      const object::Base& object) {
        const double d = SquaredDistance(object.pos, position);
        job->distance = static_cast<float>(d);
        if (!slot.filled() || static_cast<double>(slot.job->distance) > d) {
            slot.queue = &queue;
            slot.job = job;
        }
    };
    for (auto job = building_jobs.begin(); job != building_jobs.end(); ++job) {
        if (job->urgent) {
            if (!old_enough(*job)) continue;
            object::Prop* prop = object::AsProp(FindWorldObject(job->object));
            if (prop == nullptr || prop->IsRepairAssigned()) continue;
            consider(candidates.urgent, building_jobs, job, *prop);
        } else if ((job->type == repair_type::kBreakdown || job->type == repair_type::kInspection) &&
                   asked == job->type) {
            object::Prop* prop = object::AsProp(FindWorldObject(job->object));
            if (prop == nullptr || prop->IsCleaningAssigned() || !old_enough(*job)) continue;
            consider(job->type == repair_type::kBreakdown ? candidates.typed : candidates.inspection, building_jobs,
                     job, *prop);
        }
    }
    if (candidates.urgent.filled()) {
        return;
    }
    for (auto job = scenery_jobs.begin(); job != scenery_jobs.end(); ++job) {
        if (job->urgent) {
            if (!old_enough(*job)) continue;
            object::Prop* prop = object::AsProp(FindWorldObject(job->object));
            if (prop == nullptr || prop->IsCleaningAssigned()) continue;
            consider(candidates.urgent, scenery_jobs, job, *prop);
        } else if (job->type == repair_type::kScenery && asked == repair_type::kScenery) {
            object::Prop* prop = object::AsProp(FindWorldObject(job->object));
            if (prop == nullptr || prop->IsCleaningAssigned() || !old_enough(*job)) continue;
            consider(candidates.typed, scenery_jobs, job, *prop);
        }
    }
}

std::int32_t RepairManager::Take(const RepairCandidates::Slot& slot, bool urgent, std::int32_t& type) {
    const RepairJob job = *slot.job;
    ClaimJob(job.object, urgent, job.type);
    type = job.type;
    if (object::Prop* prop = object::AsProp(FindWorldObject(job.object))) {
        prop->SetRepairAssigned(true);
    }
    slot.queue->erase(slot.job);
    return job.object;
}

std::int32_t RepairManager::FindJob(const object::WorldPoint& position, std::int32_t asked, std::int32_t& type) {
    g_find_job.Bump();
    if (asked == repair_type::kWatering) {
        const std::int32_t plant = FindPlantToWater(position, kPlantSearchRadius);
        if (plant == object::kNoObject) {
            return object::kNoObject;
        }
        ClaimJob(plant, true, repair_type::kWatering);
        type = repair_type::kWatering;
        if (object::Prop* prop = object::AsProp(FindWorldObject(plant))) {
            prop->SetRepairAssigned(true);
        }
        return plant;
    }
    RepairCandidates candidates;
    ScanJobs(candidates, position, asked);
    if (candidates.urgent.filled()) {
        return Take(candidates.urgent, true, type);
    }
    if (candidates.typed.filled()) {
        return Take(candidates.typed, false, type);
    }
    if (candidates.inspection.filled()) {
        return Take(candidates.inspection, false, type);
    }
    return object::kNoObject;
}

std::int32_t RepairManager::FindPlantToWater(const object::WorldPoint& position, std::int32_t radius) {
    g_find_plant_to_water.Bump();
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return object::kNoObject;
    }
    const std::vector<object::Base*> scenery = objects->GetObjectsOfType(object::kSceneryClass);
    const auto n = static_cast<std::uint32_t>(scenery.size());
    for (std::uint32_t draw = 0; draw < n; ++draw) {
        const object::Base& plant = *scenery[static_cast<std::uint32_t>(foundation::GameRand()) % n];
        if (!NeedsWatering(plant) || plant.waiting_for_death || FindActive(plant.id) != nullptr) {
            continue;
        }
        const double d = std::sqrt(SquaredDistance(plant.pos, position));
        bool chosen = false;
        if (radius != 0) {
            chosen = d < static_cast<double>(radius);
        } else {
            chosen = static_cast<std::uint32_t>(foundation::GameRand()) % 3 == 0 ? d > kFarPlant : d > kNearPlant;
        }
        if (chosen) {
            return plant.id;
        }
    }
    return object::kNoObject;
}

std::int32_t RepairManager::FindWateringJob(const object::WorldPoint& position) {
    g_find_watering_job.Bump();
    const std::int32_t plant = FindPlantToWater(position, 0);
    if (plant != object::kNoObject) {
        ClaimJob(plant, false, repair_type::kWatering);
        if (object::Prop* prop = object::AsProp(FindWorldObject(plant))) {
            prop->SetRepairAssigned(true);
        }
    }
    return plant;
}

std::int32_t RepairManager::LookForBetterJob(const object::WorldPoint& position, std::int32_t current,
                                             std::int32_t& type) {
    g_look_for_better_job.Bump();
    const ActiveRepairJob* taken = FindActive(current);
    if (taken == nullptr) {
        return object::kNoObject;
    }
    const ActiveRepairJob job = *taken;
    if (job.type == repair_type::kWatering && job.urgent) {
        return object::kNoObject;
    }
    const object::Base* current_object = FindWorldObject(current);
    if (current_object == nullptr) {
        return object::kNoObject;  // the current job has no position any more: the mechanic keeps it
    }
    const auto m = static_cast<float>(SquaredDistance(current_object->pos, position));
    RepairCandidates candidates;
    ScanJobs(candidates, position, job.type);
    if (candidates.urgent.filled() && (!job.urgent || m > candidates.urgent.job->distance)) {
        ReturnJob(current, job.type);
        return Take(candidates.urgent, true, type);
    }
    if (job.urgent || (!candidates.typed.filled() && !candidates.inspection.filled())) {
        return object::kNoObject;
    }
    const RepairCandidates::Slot& better = candidates.typed.filled() ? candidates.typed : candidates.inspection;
    if (better.job->type < job.type || better.job->object == current) {
        return object::kNoObject;
    }
    if (m > better.job->distance || better.job->type > job.type) {
        ReturnJob(current, job.type);
        return Take(better, false, type);
    }
    return object::kNoObject;
}

void RepairManager::StartedJob(std::int32_t object) {
    g_started_job.Bump();
    if (ActiveRepairJob* active = FindActive(object)) {
        active->repairing = true;
    }
}

void RepairManager::ReleaseJob(std::int32_t object) {
    g_release_job.Bump();
    DropActive(object);
}

void RepairManager::ReturnJob(std::int32_t object, std::int32_t type) {
    g_return_job.Bump();
    const ActiveRepairJob* active = FindActive(object);
    const bool urgent = active != nullptr && active->urgent;
    DropActive(object);
    if (type != repair_type::kWatering) {
        if (urgent) {
            AddUrgentJob(object);
        } else {
            AddJob(object, type);
        }
    }
    if (object::Prop* prop = object::AsProp(FindWorldObject(object))) {
        prop->SetRepairAssigned(false);
    }
}

void RepairManager::RemoveJob(std::int32_t object) {
    g_remove_job.Bump();
    if (const auto job = FindIn(building_jobs, object); job != building_jobs.end()) {
        building_jobs.erase(job);
    } else if (const auto scenery = FindIn(scenery_jobs, object); scenery != scenery_jobs.end()) {
        scenery_jobs.erase(scenery);
    }
}

std::int32_t RepairManager::GetJobStatus(std::int32_t object) {
    g_get_job_status.Bump();
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr || objects->CountOfType(kMechanicClass) == 0) {
        return repair_status::kNoMechanics;
    }
    if (const ActiveRepairJob* active = FindActive(object)) {
        return active->repairing ? repair_status::kRepairing : repair_status::kMechanicComing;
    }
    const object::Base* found = objects->FindById(object);
    RepairQueue& queue = found != nullptr && found->type == object::kBuildingClass ? building_jobs : scenery_jobs;
    if (const auto waiting = FindIn(queue, object); waiting != queue.end()) {
        return waiting->type == repair_type::kBreakdown ? repair_status::kRepairRequired
                                                        : repair_status::kInspectionRequired;
    }
    return repair_status::kNotNeeded;
}

std::int32_t RepairManager::GetJobType(std::int32_t object) {
    g_get_job_type.Bump();
    const ActiveRepairJob* active = FindActive(object);
    return active != nullptr ? active->type : -1;
}

std::int32_t RepairManager::CountUrgentJobs() {
    g_count_urgent_jobs.Bump();
    std::int32_t count = static_cast<std::int32_t>(scenery_jobs.size());
    for (const RepairJob& job : building_jobs) {
        count += job.type == repair_type::kBreakdown ? 1 : 0;
    }
    return count;
}

RepairManager* GetRepairManager() { return game::GameContext::Get().managerServices.repair; }
RepairManager* SetRepairManager(RepairManager* manager) {
    return std::exchange(game::GameContext::Get().managerServices.repair, manager);
}

}  // namespace tdm::world
