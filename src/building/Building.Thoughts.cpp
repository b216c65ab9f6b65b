// The thoughts of guests about a building, newest first, and the test
// harness's fixture that fills every building with thoughts.
#include <algorithm>
#include <memory>
#include <string>

#include "building/Building.h"
#include "building/StartupDrivers.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Manager.h"

namespace tdm::building {

namespace {

foundation::Counter add_thought_counter("objects.building-add-thought");
foundation::Counter remove_thoughts_counter("objects.building-remove-thoughts-of");
foundation::Counter get_thought_counter("objects.building-get-thought-object-id");
foundation::Counter serial_thought_counter("objects.building-serial-thought-fixture");

// A fixture count from which the thoughts go straight to the front, past the limit.
constexpr std::int32_t kUnboundedFixtureCount = 16;
constexpr std::int32_t kFixtureThinkerBase = 100;

std::u16string FixtureText(std::size_t building, std::int32_t i) {
    std::u16string text = u"fixture thought";
    text += static_cast<char16_t>(u'a' + (building + static_cast<std::size_t>(i)) % 26);
    if (i % 5 == 0) {
        text += u'!';
    }
    return text;
}

// Pushes `count` thoughts into every building: below 16 through AddThought,
// from 16 on straight to the front without the limit.
void DriveSerialThoughts(std::int32_t count) {
    serial_thought_counter.Bump();
    const object::Manager* objects = game::GameContext::Get().objects;
    if (objects == nullptr) {
        return;
    }
    const std::vector<object::Base*> all = objects->GetObjectsOfType(object::kBuildingClass);
    for (std::size_t b = 0; b < all.size(); ++b) {
        Building* building = AsBuilding(all[b]);
        if (building == nullptr) {
            continue;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            const std::u16string text = FixtureText(b, i);
            if (count < kUnboundedFixtureCount) {
                building->AddThought(text, i + kFixtureThinkerBase);
            } else {
                building->thoughts.push_front(
                    std::make_unique<BuildingThought>(BuildingThought{text, i + kFixtureThinkerBase}));
            }
        }
    }
}

}  // namespace

bool RegisterSerialThoughtFixture() {
    return foundation::SetCounterDriver("objects.building-serial-thought-fixture", &DriveSerialThoughts);
}

namespace {

// The harness's driver, installed at static initialisation (after the
// counter above) and again by the start-up step.
const bool fixture_installed = RegisterSerialThoughtFixture();

}  // namespace

void Building::AddThought(std::u16string_view text, std::int32_t thinker) {
    add_thought_counter.Bump();
    while (thoughts.size() >= kThoughtRoom) {
        thoughts.pop_back();
    }
    thoughts.push_front(std::make_unique<BuildingThought>(BuildingThought{std::u16string(text), thinker}));
}

void Building::RemoveThoughtsOf(std::int32_t thinker) {
    remove_thoughts_counter.Bump();
    std::erase_if(thoughts, [thinker](const std::unique_ptr<BuildingThought>& t) { return t->guest == thinker; });
}

std::int32_t Building::GetThoughtObjectId(std::int32_t index) const {
    get_thought_counter.Bump();
    if (index < 0 || static_cast<std::size_t>(index) >= thoughts.size()) {
        return 0;
    }
    return thoughts[static_cast<std::size_t>(index)]->guest;
}

}  // namespace tdm::building
