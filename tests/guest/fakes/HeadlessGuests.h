// What the guests' goldens in the headless first scenario share: a sprite
// bank whose instances have one animation without frames (every animation a
// guest plays reports no length and so lasts one second), installed while
// its scope lives; buildings placed through the world's place command and
// finished at once; and guests made through the world's class-3 creation.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "building/Building.h"
#include "context/GameContext.h"
#include "guest/Guest.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/SpriteBankServices.h"
#include "object/fakes/FakeSprites.h"
#include "world/World.h"
#include "world/WorldCreation.h"

namespace tdm::guest::fakes {

class StillSpriteBank : public object::fakes::FakeSpriteBank {
public:
    object::SpriteInstance* NewInstance(std::string_view sprite) override {
        object::SpriteInstance* instance = FakeSpriteBank::NewInstance(sprite);
        if (instance != nullptr) {
            static_cast<object::fakes::FakeSpriteInstance*>(instance)->animations[0].offsets.clear();
        }
        return instance;
    }
};

class ScopedSpriteBank {
public:
    ScopedSpriteBank() : previous_(object::GetSpriteBankServices()) { object::SetSpriteBankServices(&bank); }
    ~ScopedSpriteBank() { object::SetSpriteBankServices(previous_); }
    ScopedSpriteBank(const ScopedSpriteBank&) = delete;
    ScopedSpriteBank& operator=(const ScopedSpriteBank&) = delete;
    StillSpriteBank bank;

private:
    object::SpriteBankServices* previous_;
};

struct Placement {
    const char* key;
    std::uint32_t column, row;
};

// Posts a message of the code and data from one object to another.
inline void PostTo(std::int32_t from, std::int32_t to, std::int32_t type, std::int32_t data) {
    object::Message message;
    message.sender = from;
    message.receiver = to;
    message.type = type;
    message.data = data;
    game::GameContext::Get().messages->Post(message);
}

// Places the buildings (rotation: index mod 4) and tells every site the
// builders have finished it.
inline void PlaceFinished(world::World& world, std::span<const Placement> placements) {
    constexpr std::int32_t kSiteBuilt = 40;
    constexpr std::int32_t kBuildersMessage = 98;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        world::BuildingCreation payload;
        world::CopyCreationText(payload.key, sizeof payload.key, placements[i].key);
        payload.column = placements[i].column;
        payload.row = placements[i].row;
        payload.rotation = static_cast<std::int32_t>(i % 4);
        object::Message message;
        message.sender = -2;
        message.receiver = object::kWorldId;
        message.data = object::kBuildingClass;
        world.PostPlaceCommand(message, &payload);
    }
    for (object::Base* object : world.objects()->buildings()) {
        if (object->state == 1) {
            PostTo(-1, object->id, kBuildersMessage, kSiteBuilt);
        }
    }
}

// A guest of the type made through the world's class-3 creation at the
// point; null when the creation failed or made no guest.
inline Guest* CreateGuest(world::World& world, const char* key, object::WorldPoint at) {
    world::GuestCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, key);
    payload.x = at.x;
    payload.y = at.y;
    object::Message message;
    message.sender = -2;
    message.receiver = -2;
    message.data = object::kGuestClass;
    const std::int32_t before = game::GameContext::Get().liveGuests;
    if (!world.CreateObjectFromMessage(message, &payload) || game::GameContext::Get().liveGuests != before + 1) {
        return nullptr;
    }
    Guest* made = nullptr;
    for (object::Base* object : world.objects()->guests()) {
        if (Guest* guest = AsGuest(object); guest != nullptr && (made == nullptr || guest->id > made->id)) made = guest;
    }
    return made;
}

}  // namespace tdm::guest::fakes
