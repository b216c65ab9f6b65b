// Fakes of the services the staff call above them, shared by the staff
// tests: the staff browsers of the GUI manager, the construction manager's
// builder roll, and a sprite bank whose instances carry the animations the
// staff play at construction. Each registers itself while it lives.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "object/fakes/FakeSprites.h"
#include "staff/StaffServices.h"

namespace tdm::staff::fakes {

// Records every switch of a staff browser as (browser kind, list).
class FakeStaffGui : public StaffGui {
public:
    FakeStaffGui() : previous_(SetStaffGui(this)) {}
    ~FakeStaffGui() override { SetStaffGui(previous_); }
    FakeStaffGui(const FakeStaffGui&) = delete;
    FakeStaffGui& operator=(const FakeStaffGui&) = delete;

    void SelectStaffTab(std::int32_t browser_kind, std::int32_t list) override {
        switches.emplace_back(browser_kind, list);
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> switches;

private:
    StaffGui* previous_;
};

// Records the builders taken off the roll.
class FakeBuilderRoll : public BuilderRoll {
public:
    FakeBuilderRoll() : previous_(SetBuilderRoll(this)) {}
    ~FakeBuilderRoll() override { SetBuilderRoll(previous_); }
    FakeBuilderRoll(const FakeBuilderRoll&) = delete;
    FakeBuilderRoll& operator=(const FakeBuilderRoll&) = delete;

    void RemoveBuilder(std::int32_t builder_id) override { removed.push_back(builder_id); }

    std::vector<std::int32_t> removed;

private:
    BuilderRoll* previous_;
};

// The object core's fake bank, registered while it lives; every instance
// also has the animations "stand" (index 1) and "d_stand_snooty" (index 2).
class StaffSpriteBank : public object::fakes::FakeSpriteBank {
public:
    StaffSpriteBank() { object::SetSpriteBankServices(this); }
    ~StaffSpriteBank() override { object::SetSpriteBankServices(nullptr); }
    StaffSpriteBank(const StaffSpriteBank&) = delete;
    StaffSpriteBank& operator=(const StaffSpriteBank&) = delete;

    object::SpriteInstance* NewInstance(std::string_view sprite) override {
        object::SpriteInstance* made = FakeSpriteBank::NewInstance(sprite);
        if (auto* instance = static_cast<object::fakes::FakeSpriteInstance*>(made); instance != nullptr) {
            instance->animations.push_back({"stand", 40, 60, {{0, 0}}});
            instance->animations.push_back({"d_stand_snooty", 40, 60, {{0, 0}}});
        }
        return made;
    }
};

}  // namespace tdm::staff::fakes
