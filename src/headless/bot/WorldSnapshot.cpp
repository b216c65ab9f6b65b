// The world snapshot of the bots.
#include "headless/bot/WorldSnapshot.h"

#include <algorithm>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "content/CatalogRecords.h"
#include "content/GuestDefinition.h"
#include "content/SceneryDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "guest/Guest.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/GridGeometry.h"
#include "object/Manager.h"
#include "world/World.h"
#include "world/script/ScenarioResult.h"

namespace tdm::bot {

namespace {

// Copies the live world into a plain value that bots can read and keep. TakeWorldSnapshot drives
// the work: it reads the world's scalar values, counts guests by gender, and then fills the lists
// through the Describe and Copy helpers. The order matters at one point: buildings and building
// types must both be in place before CountBuildingInstances joins them by key. A missing world
// ends the copy early, while a missing object manager, grid or catalogue just leaves its part at
// the defaults. The two definition finders work on the live catalogue instead and return pointers
// into it.
constexpr std::uint8_t kSnapshotBuildingClass = 2;
constexpr std::int32_t kSnapshotPathsCategory = 1;

// Searches from the front, so the first of several keys that differ only in case wins. The result
// points into the table and is good only as long as the table keeps its elements in place.
template <typename Definition>
const Definition* FindByFoldedKey(const std::vector<Definition>& table, std::string_view key) {
    for (const Definition& entry : table) {
        if (foundation::EqualsIgnoringAsciiCase(entry.key, key)) {
            return &entry;
        }
    }
    return nullptr;
}

// A kind that requires nothing has no tree to be locked by; the world's
// query answers true for it, which the command queue does not follow either.
bool LockedByTree(const world::World& world, const content::BuildingDefinition& entry) {
    // An empty prerequisite and the word "none" in any case both mean that nothing is required.
    // Such an entry is reported as unlocked without asking the world.
    const bool has_prerequisite =
        !entry.prerequisite.empty() && !foundation::EqualsIgnoringAsciiCase(entry.prerequisite, "none");
    return has_prerequisite && world::World::BuildingLockedByTree(world, entry.id);
}

BuildingInfo DescribeBuilding(object::Base& object) {
    BuildingInfo info;
    info.id = object.id;
    // The position goes from world units to a packed tile and from there to column and row, so the
    // snapshot holds tile coordinates like those the placement commands take.
    const object::TileCoord tile = object::UnpackTile(object::WorldPointToTile(object.pos.x, object.pos.y));
    info.column = static_cast<std::int32_t>(tile.column);
    info.row = static_cast<std::int32_t>(tile.row);
    const building::Building* as_building = building::AsBuilding(&object);
    // When the cast fails, only id, tile and name are filled in; the other fields keep their
    // defaults, for example influenceArea -1 and empty price lists.
    if (as_building == nullptr) {
        // An object of the building list made by another class: its name only.
        const char* name = object.GetName();
        info.key = name != nullptr ? name : "";
        return info;
    }
    const building::Building& building = *as_building;
    info.key = building.definition != nullptr ? building.definition->key : std::string(object.GetName());
    info.hasBuildJob = building.HasBuildJob();
    info.hasDemolishJob = building.HasDemolishJob();
    info.builtByUser = building.built_by_user;
    info.repairState = building.repair_state;
    info.influenceArea = building.influence_area;
    info.guests = building.guests;
    // Any status other than 0 counts as closed, so different non-zero values cannot be told apart
    // in the snapshot.
    info.closed = building.open_status != 0;
    if (building.definition != nullptr) {
        // The count is forced into 0..5 before it is used as an index limit: 7 gives five slots
        // and -1 gives none. Both price lists grow in the same loop, so they have equal length and
        // share the slot index.
        const std::int32_t slots = std::clamp<std::int32_t>(building.definition->commodity_count, 0,
                                                            static_cast<std::int32_t>(kSnapshotSlotLimit));
        for (std::int32_t slot = 0; slot < slots; ++slot) {
            info.prices.push_back(building.commodity_price[static_cast<std::size_t>(slot)]);
            info.referencePrices.push_back(static_cast<float>(building.ComputeSlotReferencePrice(slot)));
        }
    }
    info.averageMaleIntensity = static_cast<float>(building.GetAverageMaleIntensity());
    info.averageFemaleIntensity = static_cast<float>(building.GetAverageFemaleIntensity());
    return info;
}

// The fields finished and instances stay 0 here, because they depend on the building list and are
// set later by CountBuildingInstances.
BuildingTypeInfo DescribeType(const world::World& world, const content::BuildingDefinition& entry) {
    BuildingTypeInfo type;
    type.key = entry.key;
    type.category = entry.category;
    type.cost = entry.build_cost;
    type.width = entry.width;
    type.height = entry.height;
    type.buildOnMask = entry.build_on_mask;
    type.power = entry.power;
    type.maxInstances = entry.max_instances;
    type.prerequisite = entry.prerequisite;
    type.allowed = world::World::BuildingAllowed(world, entry.id);
    type.lockedByTree = LockedByTree(world, entry);
    type.staffMax = entry.staff_max;
    return type;
}

void CopyCatalogueKeys(const content::WorldParams& params, WorldSnapshot& snapshot) {
    // The limit applies to the catalogue entries read, not to each output list. With 120 entries
    // the first 94 are read and divided between pathKeys and sceneryKeys, and the last 26 are left
    // out.
    const std::size_t scenery = std::min(params.scenery.size(), kSnapshotSceneryLimit);
    for (std::size_t i = 0; i < scenery; ++i) {
        const content::SceneryDefinition& entry = params.scenery[i];
        (entry.category == kSnapshotPathsCategory ? snapshot.pathKeys : snapshot.sceneryKeys)
            .push_back(entry.key);
    }
    const std::size_t beers = std::min(params.beers.size(), kSnapshotBeerLimit);
    for (std::size_t i = 0; i < beers; ++i) {
        snapshot.beerKeys.push_back(params.beers[i].key);
    }
    const std::size_t events = std::min(params.events.size(), kSnapshotEventLimit);
    for (std::size_t i = 0; i < events; ++i) {
        snapshot.eventKeys.push_back(params.events[i].key);
    }
}

void CopyStaff(const object::Manager& objects, WorldSnapshot& snapshot) {
    for (std::size_t i = 0; i < kStaffClassCount; ++i) {
        // The counts come from the manager's own count per class, while the ids below are gathered
        // from its list of other objects; neither is derived from the other.
        snapshot.staffCounts[i] = static_cast<std::int32_t>(objects.CountOfType(kSnapshotStaffClasses[i]));
    }
    for (const object::Base* object : objects.others()) {
        const auto found =
            std::find(kSnapshotStaffClasses.begin(), kSnapshotStaffClasses.end(), object->type);
        // The position of the class id in the table is the staff index: type 8 stands at position
        // 2, so its object id goes to the kMechanics list. Objects of other classes are passed
        // over.
        if (found != kSnapshotStaffClasses.end()) {
            snapshot.staffIds[static_cast<std::size_t>(found - kSnapshotStaffClasses.begin())].push_back(
                object->id);
        }
    }
}

}  // namespace

// The pointer leads into the snapshot's own vector, so it must not outlive the snapshot or a
// change of that list.
const BuildingInfo* WorldSnapshot::FindBuilding(std::int32_t id) const {
    for (const BuildingInfo& building : buildings) {
        if (building.id == id) {
            return &building;
        }
    }
    return nullptr;
}

// Case matters here, unlike in FindBuildingDefinition: a key in other letter case finds the
// definition there but gives null here.
const BuildingTypeInfo* WorldSnapshot::FindBuildingType(std::string_view key) const {
    for (const BuildingTypeInfo& type : buildingTypes) {
        if (type.key == key) {
            return &type;
        }
    }
    return nullptr;
}

void CountBuildingInstances(WorldSnapshot& snapshot) {
    for (BuildingTypeInfo& type : snapshot.buildingTypes) {
        // Resetting first makes a repeated call give the same numbers instead of adding to the old
        // ones.
        type.finished = 0;
        type.instances = 0;
        for (const BuildingInfo& building : snapshot.buildings) {
            if (building.key == type.key) {
                ++type.instances;
                // A building with either job still counts as an instance. Three buildings of one
                // key, one of them with a build job, give instances 3 and finished 2.
                if (!building.hasBuildJob && !building.hasDemolishJob) {
                    ++type.finished;
                }
            }
        }
    }
}

const content::BuildingDefinition* FindBuildingDefinition(std::string_view key) {
    const content::WorldParams* params = content::WorldParams::Get();
    return params != nullptr ? FindByFoldedKey(params->buildings, key) : nullptr;
}

const content::SceneryDefinition* FindSceneryDefinition(std::string_view key) {
    const content::WorldParams* params = content::WorldParams::Get();
    return params != nullptr ? FindByFoldedKey(params->scenery, key) : nullptr;
}

WorldSnapshot TakeWorldSnapshot(std::uint32_t tick) {
    WorldSnapshot snapshot;
    // The tick is stored before the world is looked at, so even an empty snapshot carries it.
    snapshot.tick = tick;
    const game::GameContext& context = game::GameContext::Get();
    const world::World* world = context.world;
    if (world == nullptr) {
        return snapshot;
    }
    snapshot.day = world->clock.game_day;
    snapshot.hour = world->clock.day_time;
    // A world without a player record reports a cash value of 0, which looks the same as a player
    // with no money.
    snapshot.cash = world->player() != nullptr ? world->player()->cash : 0.0f;
    snapshot.income = world->finances.income_today;
    snapshot.maxPower = world->power.max_power;
    snapshot.currentPower = world->power.current_power;
    snapshot.powerDemand = world->power.power_demand;
    snapshot.scenic = world->scenic_value;
    snapshot.safety = world->statistics.average_safety;
    snapshot.guests = world->guests;
    snapshot.rating = world::World::ComputeResortRating(*world);
    snapshot.beauty = world->statistics.average_beauty;
    snapshot.drunk = world->statistics.drunk_count;
    snapshot.paused = world->clock.paused;
    snapshot.speedLevel = world->clock.speed_level;

    const object::Manager* objects = world->objects();
    if (objects != nullptr) {
        for (const object::Base* object : objects->guests()) {
            // Objects of the guest list without a guest type (none in a game)
            // are counted with neither gender.
            const guest::Guest* guest = guest::AsGuest(object);
            // Type() is called only after link0 has proved non-null. Gender 1 counts as female and
            // any other value as male; skipped objects can make the two counts add up to less than
            // the guests field, which is copied from the world.
            if (guest != nullptr && guest->link0 != nullptr) {
                (guest->Type().gender == 1 ? snapshot.femaleGuests : snapshot.maleGuests) += 1;
            }
        }
    }
    if (const object::Grid* grid = context.grid; grid != nullptr) {
        snapshot.gridWidth = static_cast<std::int32_t>(grid->width());
        snapshot.gridHeight = static_cast<std::int32_t>(grid->height());
        snapshot.beachAreas = static_cast<std::int32_t>(grid->beach_areas().size());
    }
    // The minimum is taken while the count is still unsigned, and it keeps the loop inside the
    // four-element status array: a count of 6 copies four states.
    snapshot.objectiveCount =
        static_cast<std::int32_t>(std::min<std::uint32_t>(world->texts.objective_count, kSnapshotObjectives));
    for (std::int32_t i = 0; i < snapshot.objectiveCount; ++i) {
        snapshot.objectiveStatus[static_cast<std::size_t>(i)] =
            world->objective_status[static_cast<std::size_t>(i)];
    }
    snapshot.outcome = world::ScenarioOutcome();

    if (objects != nullptr) {
        for (object::Base* object : objects->buildings()) {
            // Null entries and objects of other classes in the building list are left out, so a
            // position in snapshot.buildings need not match the position in the manager's list.
            if (object != nullptr && object->type == kSnapshotBuildingClass) {
                snapshot.buildings.push_back(DescribeBuilding(*object));
            }
        }
    }
    const content::WorldParams* params = content::WorldParams::Get();
    if (params != nullptr) {
        // The count is clamped to the array's limit before the loop, so a negative count yields no
        // types and a too large one stops at the limit.
        const std::int32_t count = std::clamp<std::int32_t>(
            world->available_building_count, 0, static_cast<std::int32_t>(world::kAvailableBuildingLimit));
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t index = world->available_buildings[static_cast<std::size_t>(i)];
            // An index outside the catalogue is skipped, not reported. The sign is tested before
            // the cast, which would turn a negative index into a huge one.
            if (index >= 0 && static_cast<std::size_t>(index) < params->buildings.size()) {
                snapshot.buildingTypes.push_back(
                    DescribeType(*world, params->buildings[static_cast<std::size_t>(index)]));
            }
        }
        // Must come after both lists are filled, since it matches them by key; earlier it would
        // leave the counts at 0.
        CountBuildingInstances(snapshot);
        CopyCatalogueKeys(*params, snapshot);
    }
    if (objects != nullptr) {
        CopyStaff(*objects, snapshot);
    }
    return snapshot;
}

}  // namespace tdm::bot
