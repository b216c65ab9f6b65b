// Fakes of the services the staff call above them, shared by the staff
// tests: the staff browsers and buttons of the GUI manager, the construction
// manager's builder roll, a sprite bank whose instances carry the animations
// the staff play at construction, and the sprite calls of the staff. Each
// registers itself while it lives.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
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
    void SetButtonValue(const char* action, std::int32_t value) override { buttons.emplace_back(action, value); }

    std::vector<std::pair<std::int32_t, std::int32_t>> switches;
    std::vector<std::pair<std::string, std::int32_t>> buttons;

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
    void AddBuilder(std::int32_t builder_id) override { added.push_back(builder_id); }
    // Answers `assign_answer` and records (builder, building).
    std::int32_t AssignBuilderManually(std::int32_t builder_id, std::int32_t building_id) override {
        assigned.emplace_back(builder_id, building_id);
        return assign_answer;
    }

    bool AssignBuilders() override {
        ++assignment_runs;
        return true;
    }
    bool BuilderFreeBuilderOfJob(std::int32_t builder_id) override {
        freed.push_back(builder_id);
        return true;
    }

    std::vector<std::int32_t> removed;
    std::vector<std::int32_t> added;
    std::vector<std::int32_t> freed;
    std::int32_t assignment_runs = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> assigned;
    std::int32_t assign_answer = 0;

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

// The staff's sprite calls over the object core's fake instances: the
// direction is kept per instance, every animation has `directions`
// directions, lasts `lengths[name]` seconds (1 by default) and has
// `frames[name]` frames (0 by default) at `frame_rate`; each play is recorded.
class FakeStaffSprites : public StaffSprites {
public:
    FakeStaffSprites() : previous_(SetStaffSprites(this)) {}
    ~FakeStaffSprites() override { SetStaffSprites(previous_); }
    FakeStaffSprites(const FakeStaffSprites&) = delete;
    FakeStaffSprites& operator=(const FakeStaffSprites&) = delete;

    struct Play {
        const object::SpriteInstance* instance;
        std::string name;
        float now;
        object::WorldPoint point;
    };

    std::int32_t Direction(const object::SpriteInstance& instance) const override {
        const auto found = direction.find(&instance);
        return found != direction.end() ? found->second : 0;
    }
    std::int32_t DirectionCount(const object::SpriteInstance&) const override { return directions; }
    void SetDirection(object::SpriteInstance& instance, std::int32_t value) override { direction[&instance] = value; }
    float PlayAnimation(object::SpriteInstance& instance, std::string_view name, float now,
                        object::WorldPoint point) override {
        plays.push_back({&instance, std::string(name), now, point});
        const auto found = lengths.find(std::string(name));
        return found != lengths.end() ? found->second : 1.0f;
    }
    std::int32_t FrameCount(const object::SpriteInstance&, std::string_view name) const override {
        const auto found = frames.find(std::string(name));
        return found != frames.end() ? found->second : 0;
    }
    float FrameRate(const object::SpriteInstance&) const override { return frame_rate; }

    std::map<const object::SpriteInstance*, std::int32_t> direction;
    std::int32_t directions = 8;
    std::map<std::string, float> lengths;
    std::map<std::string, std::int32_t> frames;
    float frame_rate = 18.0f;
    std::vector<Play> plays;

private:
    StaffSprites* previous_;
};

}  // namespace tdm::staff::fakes
