// The headless world of the fixture pack (world_pack.py) with the staff
// classes installed, the fake staff browsers, builder roll and sprite bank,
// and the pack's English text table. Creates staff members the way the game
// does: a creation message to the world.
//
// Messages posted to a staff member are recorded (HeldMessages) instead of
// delivered, so a test sees what a member sends and runs its states itself
// (a test that wants its members' scripts to run clears the hooks).
// Every other message is delivered.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "building/Building.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "staff/Staff.h"
#include "staff/StaffClasses.h"
#include "staff/fakes/FakeStaffServices.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::staff::testing {

// A message held back from a staff member, and its delay (0: posted at once).
struct HeldMessage {
    object::Message message;
    float delay = 0.0f;
};

inline std::vector<HeldMessage>& HeldMessages() {
    static std::vector<HeldMessage> held;
    return held;
}

class StaffWorld {
public:
    explicit StaffWorld(const char* scenario = "s2", std::uint32_t seed = 1) : headless_(Options(seed)) {
        InstallStaffClasses();
        HeldMessages().clear();
        object::MessageHandler::SetHooks(&HoldForStaff, &HoldDelayedForStaff);
        texts_ = content::TextTable::Construct("en");
        world_ = &headless_.Build(scenario);
    }
    ~StaffWorld() {
        // The members go with the world, before the fakes they call.
        headless_.Destroy();
        object::MessageHandler::SetHooks(nullptr, nullptr);
    }
    StaffWorld(const StaffWorld&) = delete;
    StaffWorld& operator=(const StaffWorld&) = delete;

    world::World& world() { return *world_; }
    object::Manager& objects() { return *world_->objects(); }

    // A member of the class made by a creation message with the key, at
    // (x, y, z) with the home; a builder also gets the work slot.
    Staff* Hire(std::uint8_t class_id, const char* key, float x = 0.0f, float y = 0.0f, float z = 0.0f,
                std::int32_t home = 0, std::int32_t work_slot = 0) {
        world::StaffCreation staff;
        world::CopyCreationText(staff.key, sizeof staff.key, key);
        staff.x = x;
        staff.y = y;
        staff.z = z;
        staff.home_building = home;
        world::BuilderCreation builder;
        world::CopyCreationText(builder.key, sizeof builder.key, key);
        builder.x = x;
        builder.y = y;
        builder.z = z;
        builder.home_building = home;
        builder.work_slot = work_slot;
        object::Message message;
        message.sender = -2;
        message.receiver = -2;
        message.data = class_id;
        const void* payload = class_id == kBuilderClass ? static_cast<const void*>(&builder) : &staff;
        const std::size_t before = objects().others().size();
        if (!world_->ReceiveMessage(message, payload) || objects().others().size() != before + 1) {
            return nullptr;
        }
        return AsStaff(objects().others().back());
    }

    // A building of the catalogue key made by the object manager, its
    // factory lent for the call only (the scenario's own buildings stay
    // what the headless world makes them).
    building::Building& MakeBuilding(const char* key) {
        const object::ObjectFactory previous = object::GetObjectFactory(object::kBuildingClass);
        object::SetObjectFactory(object::kBuildingClass, [](const char* name) -> std::unique_ptr<object::Base> {
            return std::make_unique<building::Building>(name);
        });
        object::Base* made = objects().Create(key, object::kBuildingClass);
        object::SetObjectFactory(object::kBuildingClass, previous);
        made->SetType(object::kBuildingClass);
        return *building::AsBuilding(made);
    }

    fakes::FakeStaffGui gui;
    fakes::FakeBuilderRoll roll;
    fakes::StaffSpriteBank sprites;

private:
    static bool ForStaff(object::MessageHandler&, const object::Message& message) {
        const object::Manager* objects = game::GetObjectManager();
        return objects != nullptr && AsStaff(objects->FindById(message.receiver)) != nullptr;
    }
    static bool HoldForStaff(object::MessageHandler& handler, const object::Message& message) {
        if (!ForStaff(handler, message)) {
            return false;
        }
        HeldMessages().push_back({message, 0.0f});
        return true;
    }
    static bool HoldDelayedForStaff(object::MessageHandler& handler, const object::Message& message, float delay) {
        if (!ForStaff(handler, message)) {
            return false;
        }
        HeldMessages().push_back({message, delay});
        return true;
    }

    static world::testing::HeadlessWorld::Options Options(std::uint32_t seed) {
        world::testing::HeadlessWorld::Options options;
        options.seed = seed;
        return options;
    }

    world::testing::HeadlessWorld headless_;
    content::TextTableHolder texts_;
    world::World* world_ = nullptr;
};

}  // namespace tdm::staff::testing
