// Fakes of the services the staff call above them, shared by the staff
// tests: the staff browsers and buttons of the GUI manager, the construction
// manager's builder roll, a sprite bank whose instances carry the animations
// the staff play at construction, and the set-up of those instances for a
// test. Each registers itself while it lives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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
    void SendToDialog(const char* dialog, std::int32_t value) override { dialogs.emplace_back(dialog, value); }

    std::vector<std::pair<std::int32_t, std::int32_t>> switches;
    std::vector<std::pair<std::string, std::int32_t>> buttons;
    std::vector<std::pair<std::string, std::int32_t>> dialogs;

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
    StaffSpriteBank() {
        prepare = [](object::fakes::FakeSpriteInstance& instance) {
            instance.animations.push_back({"stand", 40, 60, {{0, 0}}});
            instance.animations.push_back({"d_stand_snooty", 40, 60, {{0, 0}}});
        };
        object::SetSpriteBankServices(this);
    }
    ~StaffSpriteBank() override { object::SetSpriteBankServices(nullptr); }
    StaffSpriteBank(const StaffSpriteBank&) = delete;
    StaffSpriteBank& operator=(const StaffSpriteBank&) = delete;
};

// The staff's sprites as a test sets them up, over the registered fake bank:
// every instance it makes while this lives has `directions` directions, the
// animations of `frames` (name: frame count) and `frame_rate`; each play is
// recorded in `plays` and lasts `lengths[name]` seconds (1 by default). The
// bank's own set-up runs first.
class FakeStaffSprites {
public:
    FakeStaffSprites() : bank_(dynamic_cast<object::fakes::FakeSpriteBank*>(object::GetSpriteBankServices())) {
        if (bank_ != nullptr) {
            previous_ = std::exchange(bank_->prepare, [this](object::fakes::FakeSpriteInstance& instance) {
                Prepare(instance);
            });
        }
    }
    ~FakeStaffSprites() {
        if (bank_ != nullptr) {
            for (object::fakes::FakeSpriteInstance* instance : bank_->Live()) {
                instance->on_play = nullptr;
            }
            bank_->prepare = std::move(previous_);
        }
    }
    FakeStaffSprites(const FakeStaffSprites&) = delete;
    FakeStaffSprites& operator=(const FakeStaffSprites&) = delete;

    struct Play {
        const object::SpriteInstance* instance;
        std::string name;
        float now;
        object::WorldPoint point;
    };

    std::int32_t directions = 8;
    std::map<std::string, float> lengths;
    std::map<std::string, std::int32_t> frames;
    float frame_rate = 18.0f;
    std::vector<Play> plays;

private:
    void Prepare(object::fakes::FakeSpriteInstance& instance) {
        if (previous_) {
            previous_(instance);
        }
        instance.directions = directions;
        instance.frame_rate = frame_rate;
        for (const auto& [name, count] : frames) {
            instance.animations.push_back(
                {name, 40, 60, std::vector<std::pair<std::int16_t, std::int16_t>>(static_cast<std::size_t>(count))});
        }
        instance.on_play = [this](object::fakes::FakeSpriteInstance& played,
                                  const object::fakes::FakeSpriteInstance::Play& play) {
            plays.push_back({&played, play.name, play.now, play.point.value_or(object::WorldPoint{})});
            const auto found = lengths.find(play.name);
            return std::optional<float>(found != lengths.end() ? found->second : 1.0f);
        };
    }

    object::fakes::FakeSpriteBank* bank_;
    std::function<void(object::fakes::FakeSpriteInstance&)> previous_;
};

}  // namespace tdm::staff::fakes
