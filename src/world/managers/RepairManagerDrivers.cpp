/*
 * Puts the world's live repair manager through long runs of calls and ignores what they return, so
 * a run shows itself only through the state, counts and log lines it leaves. Each driver first
 * passes through Manager, then loops for the given number of steps. Nothing is undone afterwards:
 * jobs, taken jobs and game time carry over from step to step and into the next driver. Only
 * DriveRepairFindJob posts jobs; the removal and scan drivers work on whatever already waits in
 * the queues.
 */
#include "world/managers/RepairManagerDrivers.h"

#include <iterator>
#include <vector>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "object/Manager.h"
#include "object/Prop.h"
#include "world/managers/DriverRandom.h"
#include "world/managers/ManagerWorld.h"
#include "world/managers/RepairManager.h"

namespace tdm::world {

namespace {

// Upper bounds, not required amounts: a world with fewer objects contributes all it has. Buildings
// have no such bound.
constexpr std::size_t kOtherObjectLimit = 400;
constexpr std::size_t kGuestLimit = 4;
// Draws run from 0 to 14: cases 0 to 13, and the default for 14. A case added to the switch needs
// this raised too, or one operation is never drawn.
constexpr std::uint32_t kFindJobChoices = 15;

void Failed(const char* label, const char* what) {
    foundation::LogPrint("autotest: FAILED call-drive %s: %s", label, what);
}

// The world, its object manager and its repair manager, or null after the failure line.
RepairManager* Manager(const char* label) {
    // Callers fetch the world and the object manager again without a null check, relying on the
    // test made here.
    RepairManager* manager = GetRepairManager();
    if (GetManagerWorld() == nullptr || game::GetObjectManager() == nullptr || manager == nullptr) {
        Failed(label, "no world");
        return nullptr;
    }
    return manager;
}

// Each axis is offset by itself, so the point lies in a box, not a sphere: with xy 250 it can be
// about 354 away horizontally.
object::WorldPoint Near(DriverRandom& random, const object::WorldPoint& centre, std::uint32_t xy, std::uint32_t z) {
    const float dx = random.Offset(xy);
    const float dy = random.Offset(xy);
    const float dz = random.Offset(z);
    return {centre.x + dx, centre.y + dy, centre.z + dz};
}

}  // namespace

bool DriveRepairFindJob(std::int32_t steps, const DriverStepObserver& observer) {
    RepairManager* manager = Manager("repair.manager-find-job");
    if (manager == nullptr) {
        return false;
    }
    ManagerWorld* world = GetManagerWorld();
    const object::Manager* objects = game::GetObjectManager();
    // The ids are collected once, before the loop. An object that disappears during the run keeps
    // its id here, which is why each step looks it up again and allows for null.
    std::vector<std::int32_t> ids(objects->building_ids().begin(), objects->building_ids().end());
    const auto& others = objects->other_ids();
    ids.insert(ids.end(), others.begin(), others.begin() + std::min(others.size(), kOtherObjectLimit));
    const auto& guests = objects->guest_ids();
    ids.insert(ids.end(), guests.begin(), guests.begin() + std::min(guests.size(), kGuestLimit));
    // Keeps the list non-empty, so that the draw below has a valid index; every step then uses the
    // id of no object.
    if (ids.empty()) {
        ids.push_back(object::kNoObject);
    }

    DriverRandom random;
    for (std::int32_t step = 0; step < steps; ++step) {
        // Milliseconds turned into seconds: a draw of 1250 advances the clock by 1.25. This comes
        // before the operation, so a job posted in this step carries the new time.
        world->SetGameTime(world->GameTime() + static_cast<float>(random.Below(2001)) / 1000.0f);
        const std::int32_t id = ids[random.Below(static_cast<std::uint32_t>(ids.size()))];
        const object::Base* object = objects->FindById(id);
        const object::WorldPoint at = Near(random, object != nullptr ? object->pos : object::WorldPoint{}, 250, 20);
        std::int32_t type = -1;
        // Gives the operations that need a taken job an id from the active list, with the step's
        // own id as fallback. It draws only in the cases that call it.
        const auto active_or = [&](std::int32_t fallback) { return random.ObjectOf(manager->active_jobs, fallback); };
        switch (random.Below(kFindJobChoices)) {
        case 0: manager->AddJob(id, static_cast<std::int32_t>(random.Below(3))); break;
        case 1: manager->AddUrgentJob(id); break;
        case 2: manager->FindJob(at, static_cast<std::int32_t>(random.Below(4)), type); break;
        case 3: manager->LookForBetterJob(at, active_or(id), type); break;
        case 4: manager->FindWateringJob(at); break;
        case 5: manager->ClaimObject(id, type); break;
        case 6: manager->StartedJob(active_or(id)); break;
        case 7: manager->ReleaseJob(active_or(id)); break;
        case 8: {
            // The type must be read before ReturnJob takes the job off the active list. A taken
            // breakdown goes back as 2; without a taken job GetJobType gives -1 and a random type
            // from 0 to 3 is used.
            const std::int32_t taken = active_or(id);
            const std::int32_t taken_type = manager->GetJobType(taken);
            manager->ReturnJob(taken, taken_type >= 0 ? taken_type : static_cast<std::int32_t>(random.Below(4)));
            break;
        }
        case 9: manager->ClaimJob(id, random.Flip(), static_cast<std::int32_t>(random.Below(4))); break;
        case 10: {
            RepairCandidates candidates;
            manager->ScanJobs(candidates, at, static_cast<std::int32_t>(random.Below(4)));
            break;
        }
        case 11: manager->GetJobStatus(id); break;
        case 12: manager->GetJobType(id); break;
        case 13:
            if (object::Prop* prop = object::AsProp(objects->FindById(id))) {
                prop->SetCleaningAssigned(random.Flip());
            }
            break;
        default:
            if (object::Prop* prop = object::AsProp(objects->FindById(id))) {
                prop->SetRepairAssigned(false);
            }
            break;
        }
        if (observer) {
            observer(step);
        }
    }
    return true;
}

bool DriveRepairFindPlantToWater(std::int32_t steps) {
    const char* const label = "repair.manager-find-plant-to-water";
    RepairManager* manager = Manager(label);
    if (manager == nullptr) {
        return false;
    }
    const std::vector<object::Base*> scenery = game::GetObjectManager()->GetObjectsOfType(object::kSceneryClass);
    if (scenery.empty()) {
        Failed(label, "no scenery objects");
        return false;
    }
    // Radius 0 is listed twice, so it comes up in about two of seven searches, the others in one
    // of seven each. The offset of up to 260 per axis can put the centre object itself outside the
    // smaller radii.
    constexpr std::int32_t kRadii[] = {0, 0, 60, 120, 150, 200, 400};
    DriverRandom random;
    for (std::int32_t step = 0; step < steps; ++step) {
        const object::Base& centre = *scenery[random.Below(static_cast<std::uint32_t>(scenery.size()))];
        const object::WorldPoint at = Near(random, centre.pos, 260, 60);
        manager->FindPlantToWater(at, kRadii[random.Below(std::size(kRadii))]);
    }
    return true;
}

bool DriveRepairRemoveJob(std::int32_t steps) {
    RepairManager* manager = Manager("repair.manager-remove-job");
    if (manager == nullptr) {
        return false;
    }
    for (std::int32_t i = 0; i < steps; ++i) {
        // No random draws here; the step number decides. Steps 0 to 4 use the building front, the
        // scenery front, the building back, the scenery back, and then the id -5.
        const RepairQueue& queue = i % 2 == 0 ? manager->building_jobs : manager->scenery_jobs;
        std::int32_t id = -1 - i;
        if (i % 5 != 4 && !queue.empty()) {
            id = (i / 2) % 2 == 0 ? queue.front().object : queue.back().object;
        }
        // The id is a copy, so it outlives the removed entry. An object waiting in both queues
        // loses its building job even if the id came from the scenery queue.
        manager->RemoveJob(id);
        manager->CountUrgentJobs();
    }
    return true;
}

bool DriveRepairScanJobs(std::int32_t steps) {
    RepairManager* manager = Manager("repair.manager-scan-jobs");
    if (manager == nullptr) {
        return false;
    }
    const object::Manager* objects = game::GetObjectManager();
    DriverRandom random;
    for (std::int32_t step = 0; step < steps; ++step) {
        const auto asked = static_cast<std::int32_t>(random.Below(5));
        const std::size_t waiting = manager->building_jobs.size() + manager->scenery_jobs.size();
        object::WorldPoint at;
        const object::Base* near = nullptr;
        if (waiting > 0 && random.Flip()) {
            // One index covers both queues, building jobs first: with 3 building and 2 scenery
            // jobs, index 4 becomes 1, the second scenery job. The queue has to be chosen before
            // the index is reduced.
            std::size_t index = random.Below(static_cast<std::uint32_t>(waiting));
            const RepairQueue& queue = index < manager->building_jobs.size() ? manager->building_jobs
                                                                             : manager->scenery_jobs;
            if (&queue == &manager->scenery_jobs) {
                index -= manager->building_jobs.size();
            }
            near = objects->FindById(std::next(queue.begin(), static_cast<std::ptrdiff_t>(index))->object);
        }
        // The wide spread around the origin also serves when the chosen job's object no longer
        // exists.
        at = near != nullptr ? Near(random, near->pos, 300, 20) : Near(random, {}, 900, 60);
        RepairCandidates candidates;
        manager->ScanJobs(candidates, at, asked);
    }
    return true;
}

}  // namespace tdm::world
