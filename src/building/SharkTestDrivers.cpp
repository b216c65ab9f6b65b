// The sharks' automatic-test drives: sharks spawned through the world's
// creation path inside the map's event area, and the values a shark reads
// about its victim checked against a live guest.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "building/Shark.h"
#include "building/StartupDrivers.h"
#include "content/scenario/MapDocuments.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/SpriteInstance.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::building {

namespace {

constexpr std::uint8_t kSharkClass = 13;
constexpr std::int32_t kWorld = -2;
constexpr std::int32_t kCreateObject = 0;
constexpr std::size_t kTextRoom = 32;

std::size_t CountSharks(const object::Manager& objects) { return objects.GetObjectsOfType(kSharkClass).size(); }

// A coordinate drawn as the event manager draws a shark's: low + rand % span
// (signed remainder); a span of 0 gives low.
float DrawCoordinate(std::int32_t low, std::int32_t high) {
    const std::int32_t span = high - low;
    const std::int32_t random = foundation::GameRand();
    return static_cast<float>(span != 0 ? low + random % span : low);
}

// `repeat` sharks (at least one) asked of the world the way a shark attack
// asks for them, each checked to exist afterwards.
void DriveSpawn(std::int32_t repeat) {
    world::World* world = world::CurrentWorld();
    if (world == nullptr || world->objects() == nullptr || world->messages() == nullptr) {
        foundation::LogPrint("autotest: FAILED call-drive objects.shark-spawn: needs gameplay");
        return;
    }
    content::EventArea area;
    std::string error;
    if (!content::ReadMapEventArea(content::PackRootDirectory(), world->grid_path, area, error)) {
        foundation::FatalError("%s", error.c_str());
    }
    foundation::Counter* counter = foundation::FindCounter(shark::kSpawnCounter);
    for (std::int32_t i = 0; i < std::max(repeat, 1); ++i) {
        world::SharkCreation payload;
        world::CopyCreationText(payload.key, sizeof payload.key, "Shark");
        payload.owner = i;
        payload.bounds = {area.min_x, area.min_y, area.max_x, area.max_y};
        payload.x = DrawCoordinate(area.min_x, area.max_x);
        payload.y = DrawCoordinate(area.min_y, area.max_y);
        object::Message message;
        message.sender = kWorld;
        message.receiver = kWorld;
        message.type = kCreateObject;
        message.data = kSharkClass;
        const std::size_t before = CountSharks(*world->objects());
        world->PostPlaceCommand(message, &payload);
        counter->Check(CountSharks(*world->objects()) == before + 1, "shark spawned through the world");
    }
}

// The victim values (245-248) and the eaten-guests text of the first shark,
// with the first guest as its victim for the check; the victim is put back.
void DriveValues(std::int32_t repeat) {
    const object::Manager* objects = game::GetObjectManager();
    const std::vector<object::Base*> sharks =
        objects != nullptr ? objects->GetObjectsOfType(kSharkClass) : std::vector<object::Base*>{};
    const std::vector<object::Base*> guests =
        objects != nullptr ? objects->GetObjectsOfType(object::kGuestClass) : std::vector<object::Base*>{};
    Shark* shark = sharks.empty() ? nullptr : AsShark(sharks.front());
    if (shark == nullptr || guests.empty()) {
        foundation::LogPrint("autotest: FAILED shark values driver needs shark and guest");
        return;
    }
    const object::Base& guest = *guests.front();
    foundation::Counter* counter = foundation::FindCounter(shark::kValuesCounter);
    const std::int32_t saved_victim = shark->victim;
    const auto value = [&](std::uint32_t variable) {
        return static_cast<std::int32_t>(shark->GetValue(variable, {}).Payload());
    };
    for (std::int32_t i = 0; i < std::max(repeat, 1); ++i) {
        shark->victim = guest.id;
        const std::int32_t facing = guest.sprite != nullptr ? guest.sprite->FacingDirection() : 0;
        counter->Check(value(shark::kMyVictim) == guest.id && value(shark::kVictimX) == static_cast<std::int32_t>(guest.pos.x) &&
                           value(shark::kVictimY) == static_cast<std::int32_t>(guest.pos.y) &&
                           value(shark::kVictimDir) == facing,
                       "shark victim values");
        char16_t text[kTextRoom] = {};
        shark->GetVariableText("SHARK_GUESTS_EATEN", text);
        const std::string eaten = std::to_string(shark->guests_eaten);
        counter->Check(std::u16string(text) == std::u16string(eaten.begin(), eaten.end()), "shark variable text");
    }
    shark->victim = saved_victim;
}

}  // namespace

bool InstallSharkTestDrivers() {
    const bool spawn = foundation::SetCounterDriver(shark::kSpawnCounter, &DriveSpawn);
    const bool values = foundation::SetCounterDriver(shark::kValuesCounter, &DriveValues);
    return spawn && values;
}

}  // namespace tdm::building
