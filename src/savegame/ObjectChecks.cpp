#include "savegame/ObjectChecks.h"

#include <array>
#include <memory>
#include <type_traits>

#include "building/Building.h"
#include "building/EnsembleShow.h"
#include "building/Performer.h"
#include "building/Scenery.h"
#include "building/Shark.h"
#include "building/Table.h"
#include "building/Vehicle.h"
#include "content/WorldParams.h"
#include "guest/Guest.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "object/ObjectEntries.h"
#include "object/ObjectLoadCallbacks.h"
#include "object/ObjectRecordTable.h"
#include "savegame/ScratchSprite.h"
#include "staff/StaffKinds.h"

namespace tdm::savegame {

namespace {

// The bare object of one check and the pointer the check works through.
template <typename T>
struct ScratchObject {
    T object{object::kBare};
    T* pointer = &object;
};

// The classes whose reader fills an attached sprite it expects to exist.
template <typename T>
constexpr bool kHasAttachedSprite =
    std::is_same_v<T, guest::Guest> || std::is_same_v<T, staff::Lifeguard> || std::is_same_v<T, staff::Rep> ||
    std::is_same_v<T, building::Singer> || std::is_same_v<T, building::WeightLifter>;

// The eleven callbacks of a check: positions, scenery set-ups, class values
// and a building's events, queue and thoughts go nowhere; every sprite is
// `sprite`; there are no circuit points and no areas.
world_save::ObjectLoadCallbacks CheckCallbacks(object::SpriteInstance& sprite) {
    world_save::ObjectLoadCallbacks callbacks;
    callbacks.set_position = [](object::Base&, std::uint32_t, std::uint32_t, std::uint32_t) {};
    callbacks.new_sprite = [&sprite](std::string_view) -> object::SpriteInstance* { return &sprite; };
    callbacks.circuit_point_count = [](std::int32_t) -> std::uint32_t { return 0; };
    callbacks.circuit_points = [](std::int32_t) -> const world::CircuitPoint* { return nullptr; };
    callbacks.select_scenery_behaviour = [](building::Scenery&) {};
    callbacks.register_footprint = [](building::Scenery&) {};
    callbacks.set_class_value = [](std::string_view, std::int32_t) {};
    callbacks.area = [](std::int32_t) -> const object::GridArea* { return nullptr; };
    callbacks.restore_building_events = [](building::Building&, const world_save::BuildingEventsJson&) {};
    callbacks.restore_building_queue = [](building::Building&, const world_save::BuildingQueueJson&) {};
    callbacks.restore_building_thoughts = [](building::Building&,
                                             const std::vector<world_save::BuildingThoughtJson>&) {};
    return callbacks;
}

// Refuses a creation name the class's factory could not make; true when the
// class has no name test or the name passes. `name` is the entry's creation
// name where the class has a name test.
bool FactoryMakes(const nlohmann::json& entry, const world_save::ReadContext& context,
                  std::uint8_t object_type, std::string& name, std::string& error) {
    const object::ObjectRecordRow row = object::GetObjectRecordRow(object_type);
    if (row.makes == nullptr || !entry.is_object()) {
        return true;
    }
    std::uint8_t class_id = 0;
    if (!object::ReadObjectIdentity(entry, context, class_id, name, error)) {
        return false;
    }
    if (!row.makes(name.c_str())) {
        error = "object 0: no " + std::string(object::KindName(object_type)) + " \"" + name +
                "\" in the installed pack";
        return false;
    }
    return true;
}

}  // namespace

template <typename T>
bool CheckObject(const nlohmann::json& entry, const world_save::ReadContext& context,
                 std::uint8_t object_type, std::string& error) {
    error.clear();
    std::string name;
    if (!FactoryMakes(entry, context, object_type, name, error)) {
        return false;
    }
    // The bare object's destructor frees what the reader attached to it (a
    // mover's route, a guest's name, a building's thoughts) and touches
    // nothing else; the scratch sprites outlive it in this frame.
    ScratchSprite sprite;
    ScratchSprite attached;
    auto scratch = std::make_unique<ScratchObject<T>>();
    T& object = *scratch->pointer;
    object.type = object_type;
    if constexpr (kHasAttachedSprite<T>) {
        object.attached = &attached;
    }
    // The definition the factory would give it, which the live load reads
    // over; an empty one (no animation sprites, chairs or plates) where the
    // class has no name test.
    content::BuildingDefinition empty_building;
    content::TableDefinition empty_table;
    const content::WorldParams* params = content::WorldParams::Get();
    if constexpr (std::is_same_v<T, building::Building>) {
        object.definition = params != nullptr && !name.empty() ? params->FindBuildingDef(name) : nullptr;
        if (object.definition == nullptr) {
            object.definition = &empty_building;
        }
    } else if constexpr (std::is_same_v<T, building::Furniture>) {
        object.definition = params != nullptr && !name.empty() ? params->FindTableDef(name) : nullptr;
        if (object.definition == nullptr) {
            object.definition = &empty_table;
        }
    }
    const world_save::ObjectLoadCallbacks callbacks = CheckCallbacks(sprite);
    return object::ReadObject(entry, context, callbacks, object, error);
}

namespace {

template <typename... T>
constexpr std::array<ObjectCheck, sizeof...(T) + 1> MakeTable() {
    return {nullptr, &CheckObject<T>...};
}

// By class id, 1-20.
constexpr auto kChecks =
    MakeTable<building::Scenery, building::Building, guest::Guest, building::Vehicle, building::Furniture,
              staff::ServiceStaff, staff::Lifeguard, staff::Mechanic, staff::Rep, staff::Builder,
              staff::Cleaner, staff::SecurityGuard, building::Shark, building::Cabaret, building::Singer,
              building::WeightLifter, building::Catwalk, building::WetTShirt, staff::SnootyStaff,
              building::Aerobic>();
static_assert(kChecks.size() == object::kMaxClassId + 1);

}  // namespace

ObjectCheck ObjectCheckFor(std::uint8_t class_id) {
    return class_id < kChecks.size() ? kChecks[class_id] : nullptr;
}

bool CheckObjectEntry(const nlohmann::json& entry, const world_save::ReadContext& context,
                      std::string& error) {
    std::uint8_t class_id = 0;
    std::string name;
    if (!object::ReadObjectIdentity(entry, context, class_id, name, error)) {
        return false;
    }
    const ObjectCheck check = ObjectCheckFor(class_id);
    return check(entry, context, class_id, error);
}

// The checks callers name by class.
template bool CheckObject<building::Scenery>(const nlohmann::json&, const world_save::ReadContext&,
                                             std::uint8_t, std::string&);
template bool CheckObject<building::Building>(const nlohmann::json&, const world_save::ReadContext&,
                                              std::uint8_t, std::string&);
template bool CheckObject<building::Furniture>(const nlohmann::json&, const world_save::ReadContext&,
                                               std::uint8_t, std::string&);
template bool CheckObject<guest::Guest>(const nlohmann::json&, const world_save::ReadContext&, std::uint8_t,
                                        std::string&);
template bool CheckObject<staff::Builder>(const nlohmann::json&, const world_save::ReadContext&, std::uint8_t,
                                          std::string&);
template bool CheckObject<building::Singer>(const nlohmann::json&, const world_save::ReadContext&,
                                            std::uint8_t, std::string&);

}  // namespace tdm::savegame
