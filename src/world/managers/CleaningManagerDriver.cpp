/*
 * Stresses the registered cleaning manager with random operations on objects of the running world.
 * The object ids are gathered once before the loop, and each step then advances the clock, picks
 * an id and an operation, and lets the observer look at the result. Return values of the
 * operations are ignored, so failure is reported only for missing prerequisites. All choices come
 * from one random sequence, so adding, removing or reordering a draw changes every later step.
 */
#include "world/managers/CleaningManagerDriver.h"

#include <vector>

#include "context/GameContext.h"
#include "foundation/Log.h"
#include "object/Manager.h"
#include "object/Prop.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/DriverRandom.h"
#include "world/managers/ManagerScenery.h"
#include "world/managers/ManagerWorld.h"

namespace tdm::world {

namespace {

// These limits apply to scenery alone; buildings are all taken, toilets as cleanable and the rest
// as others.
constexpr std::size_t kCleanableSceneryLimit = 300;
constexpr std::size_t kOtherSceneryLimit = 40;
constexpr std::uint32_t kPointSpread = 300;
// Must equal the number of switch branches, 0 to 12 plus the default, which stands for 13. A new
// case needs this raised, or it is never drawn.
constexpr std::uint32_t kChoices = 14;

void Failed(const char* what) {
    foundation::LogPrint("autotest: FAILED call-drive cleaning.manager-add-job: %s", what);
}

}  // namespace

bool DriveCleaningManager(std::int32_t steps, const DriverStepObserver& observer) {
    ManagerWorld* world = GetManagerWorld();
    const object::Manager* objects = game::GetObjectManager();
    CleaningManager* manager = GetCleaningManager();
    if (world == nullptr || objects == nullptr || manager == nullptr) {
        Failed("no world");
        return false;
    }
    std::vector<std::int32_t> cleanable;
    std::vector<std::int32_t> others;
    for (const std::int32_t id : objects->building_ids()) {
        (CleaningJobKindOf(id) == cleaning_kind::kToilet ? cleanable : others).push_back(id);
    }
    std::size_t cleanable_scenery = 0;
    std::size_t other_scenery = 0;
    for (const object::Base* scenery : objects->GetObjectsOfType(object::kSceneryClass)) {
        const std::int32_t kind = CleaningJobKindOf(scenery->id);
        // The limit is part of this condition, so a bin or litter beyond the 300th is not dropped
        // outright: it falls through to the others while they have room.
        if ((kind == cleaning_kind::kLitter || kind == cleaning_kind::kBin) &&
            cleanable_scenery < kCleanableSceneryLimit) {
            cleanable.push_back(scenery->id);
            ++cleanable_scenery;
        } else if (other_scenery < kOtherSceneryLimit) {
            others.push_back(scenery->id);
            ++other_scenery;
        }
    }
    // Guards pick, which needs a non-empty list to draw an index from.
    if (cleanable.empty()) {
        Failed("no bins, litter or toilets in the world");
        return false;
    }

    DriverRandom random;
    const auto pick = [&random](const std::vector<std::int32_t>& ids) {
        return ids[random.Below(static_cast<std::uint32_t>(ids.size()))];
    };
    // Looks at the manager's list at the moment of each call, since every step may change which
    // jobs are active.
    const auto active_or = [&](std::int32_t fallback) { return random.ObjectOf(manager->active_jobs, fallback); };
    for (std::int32_t step = 0; step < steps; ++step) {
        world->SetGameTime(world->GameTime() + static_cast<float>(random.Below(2001)) / 1000.0f);
        // With other objects present, about one step in four uses one of them. When there are
        // none, the short circuit skips that draw as well as the pick.
        const std::int32_t id = !others.empty() && random.Below(4) == 0 ? pick(others) : pick(cleanable);
        std::int32_t kind = cleaning_kind::kNone;
        switch (random.Below(kChoices)) {
        case 0: manager->AddJob(id); break;
        case 1: manager->AddUrgentJob(id); break;
        case 2: manager->ClaimJob(id, random.Flip()); break;
        case 3: manager->CancelJob(id); break;
        case 4: manager->ReleaseJob(id); break;
        case 5: manager->RemoveJob(id); break;
        case 6: manager->GetJobStatus(id); break;
        // An arbitrary id would often have no active job, and then StartedCleaning changes
        // nothing; hence the preference for an active one, here and in the next case.
        case 7: manager->StartedCleaning(active_or(id)); break;
        case 8: manager->DidNotClean(active_or(id)); break;
        case 9: {
            // Three independent switches in one draw: 5, for example, allows bins and toilets but
            // no litter.
            const std::uint32_t flags = random.Below(8);
            manager->FindUrgentJob(kind, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0);
            break;
        }
        case 10: {
            const std::uint32_t flags = random.Below(8);
            const object::Base* near = objects->FindById(pick(cleanable));
            // Separate statements fix the order of the two draws, and both happen even when no
            // object is found, so the sequence does not depend on the lookup.
            const float dx = random.Offset(kPointSpread);
            const float dy = random.Offset(kPointSpread);
            const float x = near != nullptr ? near->pos.x + dx : dx;
            const float y = near != nullptr ? near->pos.y + dy : dy;
            manager->FindBestScoredJob(x, y, kind, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0);
            break;
        }
        case 11: manager->ClaimObject(id); break;
        // Toggles the repair flag, which makes ClaimObject and the searches for bins refuse the
        // object.
        case 12:
            if (object::Prop* prop = object::AsProp(objects->FindById(id))) {
                prop->SetRepairAssigned(random.Flip());
            }
            break;
        // Clears the assigned flag, which successful takes and claims set; without this, objects
        // would drop out of the searches until DidNotClean freed them. An active job for the
        // object stays in its list.
        default:
            if (object::Prop* prop = object::AsProp(objects->FindById(id))) {
                prop->SetCleaningAssigned(false);
                // Drawn before the service and class are checked, so the sequence advances equally
                // for every prop.
                const bool vandalised = random.Flip();
                if (ManagerScenery* scenery = GetManagerScenery(); scenery != nullptr &&
                                                                  prop->type == object::kSceneryClass) {
                    scenery->SetVandalised(*prop, vandalised);
                }
            }
            break;
        }
        if (observer) {
            observer(step);
        }
    }
    return true;
}

}  // namespace tdm::world
