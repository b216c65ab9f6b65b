/*
 * Answers questions about guests and buildings for callers that hold only an object::Base. An
 * answer first casts the object with AsGuest or AsBuilding, then reads a field or calls a method
 * on the result, and falls back to a neutral value when the cast gives null. The table, vehicle
 * and scenery answers share ToneOf and IllnessOf, so all three report the same figures for one
 * guest. The five answer objects hold no state of their own, and InstallGuestAnswers passes their
 * addresses to the setters of the layers that ask.
 */
#include "guest/GuestAnswers.h"

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "content/GuestDefinition.h"
#include "building/SceneryServices.h"
#include "building/TableServices.h"
#include "building/VehicleServices.h"
#include "guest/Guest.h"
#include "world/managers/ManagerGuests.h"
#include "world/script/WorldScriptObjects.h"

namespace tdm::guest {

namespace {

// The guest behind an object the interfaces hand over as const: its tone
// and illness readers count their calls.
Guest* Readable(const object::Base& object) { return AsGuest(const_cast<object::Base*>(&object)); }

// Takes the object through Readable because GetPaletteTone is called on a non-const guest. 0 is
// also the answer for an object that is no guest.
float ToneOf(const object::Base& object) {
    Guest* guest = Readable(object);
    return guest != nullptr ? guest->GetPaletteTone() : 0.0f;
}

float IllnessOf(const object::Base& object) {
    Guest* guest = Readable(object);
    return guest != nullptr ? guest->GetFoodIllness() : 0.0f;
}

class ManagerAnswers final : public world::ManagerGuests {
public:
    // An object that is no guest gives -1 here, not the 0 of the other numeric guest answers.
    std::int32_t GuestTypeId(const object::Base& object) const override {
        const Guest* guest = AsGuest(&object);
        return guest != nullptr ? guest->Type().id : -1;
    }
    float Happiness(const object::Base& object) const override {
        const Guest* guest = AsGuest(&object);
        return guest != nullptr ? guest->happiness : 0.0f;
    }
    bool LeftUnhappy(const object::Base& object) const override {
        const Guest* guest = AsGuest(&object);
        return guest != nullptr && guest->leaving_early;
    }
};

class ScriptAnswers final : public world::WorldScriptObjects {
public:
    float GuestOpinion(const object::Base& object, std::int32_t index) const override {
        const Guest* guest = AsGuest(&object);
        // The range test must come before the cast below: an index of -1 would turn into a huge
        // std::size_t. Valid indexes run from 0 to kGuestOpinionCount - 1, so `opinion` needs at
        // least that many entries.
        if (guest == nullptr || index < 0 || index >= world::kGuestOpinionCount) {
            return 0.0f;
        }
        return guest->opinion[static_cast<std::size_t>(index)];
    }
    float GuestDrunkLevel(const object::Base& object) const override {
        const Guest* guest = AsGuest(&object);
        return guest != nullptr ? guest->drunk : 0.0f;
    }
    // 0 stands both for a building whose repair_state is 0 and for an object that is no building,
    // so a caller cannot tell them apart by this answer.
    std::int32_t BuildingRepairState(const object::Base& object) const override {
        const building::Building* building = building::AsBuilding(&object);
        return building != nullptr ? building->repair_state : 0;
    }
    bool BuildingBuiltByUser(const object::Base& object) const override {
        const building::Building* building = building::AsBuilding(&object);
        return building != nullptr && building->built_by_user;
    }
    std::int32_t BuildingTypeOf(const object::Base& object) const override {
        const building::Building* building = building::AsBuilding(&object);
        // Two nulls lead to -1: the object is no building, or it is a building with no definition
        // set.
        return building != nullptr && building->definition != nullptr ? building->definition->id : -1;
    }
};

class TableAnswers final : public building::TableGuests {
public:
    std::int32_t ActionState(const object::Base& object) const override {
        const Guest* guest = AsGuest(&object);
        return guest != nullptr ? guest->action_state : 0;
    }
    // Stores the value as given, with no range check, and ignores an object that is no guest. The
    // weather's SetActionCode in GuestCreator.cpp writes the same field, so the last writer wins.
    void SetActionState(object::Base& object, std::int32_t phase) override {
        if (Guest* guest = AsGuest(&object)) {
            guest->action_state = phase;
        }
    }
    float PaletteTone(object::Base& object) override { return ToneOf(object); }
    float FoodIllness(const object::Base& object) const override { return IllnessOf(object); }
};

class VehicleAnswers final : public building::VehicleGuests {
public:
    // Null means either no guest or a guest with nothing attached. Otherwise the caller gets the
    // guest's own instance, not a copy.
    object::SpriteInstance* BagSprite(object::Base& object) override {
        Guest* guest = AsGuest(&object);
        return guest != nullptr ? guest->attached : nullptr;
    }
    float PaletteTone(const object::Base& object) const override { return ToneOf(object); }
    float FoodIllness(const object::Base& object) const override { return IllnessOf(object); }
};

class SceneryAnswers final : public building::SceneryPeople {
public:
    float PaletteTone(const object::Base& object) const override { return ToneOf(object); }
    float FoodIllness(const object::Base& object) const override { return IllnessOf(object); }
};

// Static storage keeps these addresses valid for as long as the program runs, which the setters
// below rely on since they are given plain pointers.
ManagerAnswers g_manager;
ScriptAnswers g_script;
TableAnswers g_table;
VehicleAnswers g_vehicle;
SceneryAnswers g_scenery;

}  // namespace

void InstallGuestAnswers() {
    world::SetManagerGuests(&g_manager);
    world::SetWorldScriptObjects(&g_script);
    building::SetTableGuests(&g_table);
    building::SetVehicleGuests(&g_vehicle);
    building::SetSceneryPeople(&g_scenery);
}

}  // namespace tdm::guest
