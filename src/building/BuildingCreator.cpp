// The building class's place in the object manager and in the world's
// creation: the object factory of class 2 and the set-up of a created
// building from its creation payload.
#include <algorithm>
#include <cmath>
#include <memory>

#include "building/BuildingRecord.h"
#include "building/Building.h"
#include "building/BuildingServices.h"
#include "content/WorldParams.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MapViewServices.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::building {

namespace {

// Connects the Building class to the object manager and the world through plain function pointers.
// InstallBuildingClass registers a factory that makes a Building from a name, and callbacks that
// take an object::Base, narrow it with AsBuilding and pass the call on. When the narrowing gives
// null, the queries answer false or 0 and the commands do nothing. Creation runs in two steps: the
// factory makes the object, then SetUpCreatedBuilding fills it from the payload and the building's
// definition, which must be in place by then.
std::unique_ptr<object::Base> MakeBuilding(const char* name) { return std::make_unique<Building>(name); }

// A point of the definition's footprint at the building's tile, on the terrain.
object::WorldPoint FootprintPoint(const world::BuildingCreation& payload, const content::BuildingDefinition& def,
                                  const content::Int16Pair& offset) {
    // Width and height go in as the definition has them, unturned, with the rotation beside them.
    // The mask cuts the rotation to 0..3, so 5 counts as 1.
    object::WorldPoint point = object::Grid::GetFootprintOffsetPoint(
        static_cast<std::uint32_t>(payload.column), static_cast<std::uint32_t>(payload.row),
        static_cast<std::uint32_t>(def.width), static_cast<std::uint32_t>(def.height), offset[0], offset[1],
        static_cast<std::uint32_t>(payload.rotation & 3));
    // Without a map view there is no terrain to ask, and the point gets height 0.
    const object::MapViewServices* view = object::GetMapViewServices();
    point.z = view != nullptr ? view->TerrainHeightAtTile(static_cast<std::int32_t>(std::trunc(point.x)),
                                                          static_cast<std::int32_t>(std::trunc(point.y)))
                              : 0.0f;
    return point;
}

// `data` arrives untyped and is cast unchecked, so the caller must pass a world::BuildingCreation.
// Null data leaves the building as the factory made it.
void SetUpBuilding(world::World&, object::Base& object, const void* data) {
    if (Building* building = AsBuilding(&object); building != nullptr && data != nullptr) {
        SetUpCreatedBuilding(*building, *static_cast<const world::BuildingCreation*>(data));
    }
}

bool HasBuildJob(const object::Base& object) {
    const Building* building = AsBuilding(&object);
    return building != nullptr && building->HasBuildJob();
}

bool HasDemolishJob(const object::Base& object) {
    const Building* building = AsBuilding(&object);
    return building != nullptr && building->HasDemolishJob();
}

bool ClosedForPower(const object::Base& object) {
    const Building* building = AsBuilding(&object);
    return building != nullptr && building->closed_for_power;
}

std::int32_t PowerOutput(const object::Base& object) {
    const Building* building = AsBuilding(&object);
    return building != nullptr ? building->GetPowerOutput() : 0;
}

void RemoveThoughtsOf(object::Base& object, std::int32_t guest) {
    if (Building* building = AsBuilding(&object); building != nullptr) {
        building->RemoveThoughtsOf(guest);
    }
}

void ShedPower(object::Base& object) {
    if (Building* building = AsBuilding(&object); building != nullptr) {
        building->ShedPower();
    }
}

}  // namespace

void SetUpCreatedBuilding(Building& target, const world::BuildingCreation& payload) {
    Building* building = &target;
    const content::BuildingDefinition& def = *building->definition;
    // An odd rotation is a quarter turn and swaps the sides: a 3 x 2 definition at rotation 1
    // takes 2 x 3 cells. Comparing with 0 also catches negative odd rotations, whose remainder is
    // -1.
    const bool turned = (payload.rotation % 2) != 0;
    building->SetGridWidth(static_cast<std::uint8_t>(turned ? def.height : def.width));
    building->SetGridHeight(static_cast<std::uint8_t>(turned ? def.width : def.height));
    if (BuildingSprites* sprites = GetBuildingSprites(); sprites != nullptr && building->sprite != nullptr) {
        sprites->SetDirection(*building->sprite, payload.rotation);
    }
    building->SetQueueDirectionFromRotation(payload.rotation);
    // An entrance offset of (0, 0) leaves the entrance point unset here. The serve point below has
    // no such exception.
    if (def.entrance[0] != 0 || def.entrance[1] != 0) {
        building->SetEntrancePoint(FootprintPoint(payload, def, def.entrance));
    }
    building->SetServePoint(FootprintPoint(payload, def, def.serve_point));
    building->power_consumption = static_cast<std::uint32_t>(def.power);
    // The clamp comes before the cast: a negative count becomes 0 and sets no prices, where a
    // direct cast would give a huge loop bound.
    const auto slots = static_cast<std::size_t>(std::clamp<std::int32_t>(def.commodity_count, 0, kCommoditySlots));
    for (std::size_t i = 0; i < slots; ++i) {
        if (payload.prices[i] != world::kKeepPrice) {
            building->commodity_price[i] = payload.prices[i];
        }
    }
    const content::WorldParams* params = content::WorldParams::Get();
    // The -1 test has to come first, because it keeps "no beer" from being looked up as an id. A
    // beer that is not on offer is ignored together with its strength.
    if (payload.beer_id != -1 && params != nullptr && params->GetBeerDefinition(payload.beer_id).offered != 0) {
        building->SetBeerType(payload.beer_id);
        building->SetBeerStrength(payload.beer_strength);
    }
    building->SetAge(payload.age);
    if (payload.broken) {
        building->SetBroken();
    }
}

void InstallBuildingClass() {
    InstallBuildingAnswers();
    object::SetObjectFactory(object::kBuildingClass, &MakeBuilding);
    // Starts from the creator already registered and writes it back, so entries not assigned here
    // keep their values. Starting from an empty one would drop them.
    world::ClassCreator creator = world::GetClassCreator(object::kBuildingClass);
    creator.set_up = &SetUpBuilding;
    creator.has_build_job = &HasBuildJob;
    creator.has_demolish_job = &HasDemolishJob;
    creator.remove_thoughts_of = &RemoveThoughtsOf;
    creator.closed_for_power = &ClosedForPower;
    creator.power_output = &PowerOutput;
    creator.shed_power = &ShedPower;
    world::SetClassCreator(object::kBuildingClass, creator);
    Building::InstallWeatherView();
    InstallBuildingRecordRow();
}

}  // namespace tdm::building
