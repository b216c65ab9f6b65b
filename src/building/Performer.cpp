// What the performer classes share: the building look-ups and points, the
// walks, steps and state changes they post, the audience, sprites and
// palettes, and the slots they fill alike.
#include "building/Performer.h"

#include <algorithm>
#include <cmath>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/BuildingWorld_internal.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/Fatal.h"
#include "foundation/GameRandom.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Person.h"
#include "object/SpriteBankServices.h"
#include "object/SpriteInstance.h"

namespace tdm::building {

namespace {

foundation::Counter get_value_counter("objects.performer-get-value");
foundation::Counter set_value_counter("objects.performer-set-value-no-op");
foundation::Counter play_animation_counter("objects.performer-play-animation");
foundation::Counter update_counter("objects.performer-update");

// Offsets from the building, turned with it by BuildingPoint. Both points share the y offset -286,
// so before rotation the way from back stage to the action point is a straight 6 - (-122) = 128
// units along x.
constexpr float kBackStageX = -122.0f;
constexpr float kBackStageY = -286.0f;
constexpr float kActionX = 6.0f;
constexpr float kActionY = -286.0f;

// Addresses the message to the performer itself; ReportShowOver starts from this and then replaces
// the receiver.
object::Message Own(const object::Base& self, std::int32_t type) {
    object::Message message;
    message.sender = self.id;
    message.receiver = self.id;
    message.type = type;
    return message;
}

object::Message WalkMessage(const object::Base& self, std::int32_t type, object::WorldPoint to) {
    object::Message message = Own(self, type);
    message.flags = static_cast<std::int32_t>(to.x);
    message.data = static_cast<std::int32_t>(to.y);
    return message;
}

}  // namespace

namespace performer {

float GameTimeNow() { return detail::GameTime(); }

Building* FindBuilding(std::int32_t id) {
    const object::Manager* objects = game::GameContext::Get().objects;
    return objects != nullptr ? AsBuilding(objects->FindById(id)) : nullptr;
}

std::int32_t Rotation(const Building& building) { return building.Rotation(); }

// Reads the footprint size through `definition`, which must be set. The height is forced to 0
// whatever the grid returns.
object::WorldPoint BuildingPoint(const Building& building, float dx, float dy) {
    const object::TileCoord tile = building.GetTile();
    object::WorldPoint point = object::Grid::GetFootprintOffsetPoint(
        tile.column, tile.row, static_cast<std::uint32_t>(building.definition->width),
        static_cast<std::uint32_t>(building.definition->height), dx, dy,
        static_cast<std::uint32_t>(building.Rotation()));
    point.z = 0.0f;
    return point;
}

object::WorldPoint BackStagePoint(const Building& building) { return BuildingPoint(building, kBackStageX, kBackStageY); }

object::WorldPoint ActionPoint(const Building& building) { return BuildingPoint(building, kActionX, kActionY); }

bool HiddenAt(std::int32_t rotation) { return rotation == 1 || rotation == 2; }

// Each step of rotation turns the facing by two of the eight directions: rotations 0, 1, 2 and 3
// give 3, 1, 7 and 5. The mask keeps the result in 0-7.
std::int32_t AudienceFacing(std::int32_t rotation) { return (11 - 2 * rotation) & 7; }

// Only negative facings are corrected here, to 0; the upper limit is left to the sprite.
void Face(object::SpriteInstance* sprite, std::int32_t facing) {
    if (sprite != nullptr) {
        sprite->SetDirectionClamped(std::max(facing, 0));
    }
}

float Play(object::SpriteInstance* sprite, std::string_view animation, const object::Base& self) {
    return sprite != nullptr ? sprite->PlayAnimation(animation, detail::GameTime(), &self.pos) : 0.0f;
}

void SetMode(object::SpriteInstance* sprite, std::int32_t mode) {
    if (sprite != nullptr) {
        sprite->SetPlayMode(mode);
    }
}

void Walk(const object::Base& self, object::WorldPoint to) {
    detail::Post(WalkMessage(self, performer_codes::kWalk, to));
}

void RoutedWalk(const object::Base& self, object::WorldPoint to) {
    detail::Post(WalkMessage(self, performer_codes::kRoutedWalk, to));
}

void WalkAfter(const object::Base& self, object::WorldPoint to, float delay) {
    detail::PostDelayed(WalkMessage(self, performer_codes::kWalk, to), delay);
}

float PlayInMode(object::SpriteInstance* sprite, std::string_view animation, std::int32_t mode,
                 const object::Base& self) {
    SetMode(sprite, mode);
    return Play(sprite, animation, self);
}

void NextStep(const object::Base& self, float delay) { detail::PostDelayed(Own(self, performer_codes::kNextStep), delay); }

void ChangeState(std::int32_t sender, std::int32_t receiver, std::uint32_t state) {
    object::Message message;
    message.sender = sender;
    message.receiver = receiver;
    message.type = object::kChangeState;
    message.data = static_cast<std::int32_t>(state);
    detail::Post(message);
}

void ToAudience(const Building& building, const object::Base& self, std::int32_t type, std::int32_t data,
                std::int32_t extra, float time) {
    if (building.events == nullptr) {
        return;
    }
    object::Message message = Own(self, type);
    message.data = data;
    message.extra = extra;
    building.events->MessageAudience(message, time);
}

void ReportShowOver(const object::Base& self, std::int32_t building) {
    object::Message message = Own(self, performer_codes::kShowOver);
    message.receiver = building;
    detail::Post(message);
}

// Only marks the mover for deletion, so `self` can still be used by the caller after this returns.
void Vanish(object::Mover& self) {
    self.SetMoving(false);
    self.waiting_for_death = true;
}

void LeaveStage(object::Mover& self, std::int32_t building, bool report) {
    if (report) {
        ReportShowOver(self, building);
    }
    Vanish(self);
}

Building* JoinShow(const object::Base& self, std::int32_t building_id) {
    Building* building = FindBuilding(building_id);
    if (building != nullptr && building->events != nullptr) {
        building->events->AddPerformer(self.id);
    }
    return building;
}

const Building* BuildingOrVanish(object::Mover& self, std::int32_t building_id) {
    const Building* building = FindBuilding(building_id);
    if (building == nullptr) {
        Vanish(self);
    }
    return building;
}

// Sorts a message before the class acts on it. Type 59 is only recorded in `finished`; no walk
// starts here. Type 60 goes to the mover when `cues` is false and yields the building when it is
// true. `answer` is set to true at the start, so a performer that vanishes for want of a building
// still reports the message as handled.
const Building* TakeMessage(object::Mover& self, const object::Message& message, std::int32_t building,
                            bool& finished, bool cues, bool& answer) {
    answer = true;
    if (message.type == performer_codes::kShowOver) {
        finished = true;
        return nullptr;
    }
    if (message.type != performer_codes::kArrived && message.type != performer_codes::kNextStep &&
        (!cues || message.type != performer_codes::kCue)) {
        // The qualified call skips virtual dispatch; a plain one would land in the performer's own
        // override, which is what calls this function, and recurse.
        answer = self.Mover::ReceiveMessage(message);
        return nullptr;
    }
    return BuildingOrVanish(self, building);
}

// The prop is drawn first, so the performer is painted after it. Both use one reading of the
// clock, and the result speaks for the performer alone: false without a sprite, even if the prop
// was drawn.
bool DrawWithProp(const object::Base& self, object::SpriteInstance* prop, object::WorldPoint action_point) {
    const float now = GameTimeNow();
    if (prop != nullptr) {
        prop->DrawAtWorld(action_point.x, action_point.y, action_point.z, now);
    }
    return self.sprite != nullptr && self.sprite->DrawAtWorld(self.pos.x, self.pos.y, self.pos.z, now);
}

object::SpriteInstance* NewSprite(std::string_view name) {
    object::SpriteBankServices* bank = object::GetSpriteBankServices();
    return bank != nullptr ? bank->NewInstance(name) : nullptr;
}

// Takes the pointer by reference and clears it, so a second release does nothing. Without a bank
// the pointer is just cleared.
void ReleaseSprite(object::SpriteInstance*& sprite) {
    if (sprite == nullptr) {
        return;
    }
    if (object::SpriteBankServices* bank = object::GetSpriteBankServices(); bank != nullptr) {
        bank->ReleaseInstance(sprite);
    }
    sprite = nullptr;
}

// Two separate statements fix which random number is drawn first; inside one expression the order
// would be unspecified. With n = 3, a = 7 and b = 12 the result is 1 x 10 + 5 + 2 = 17. `n` must
// not be 0.
std::int32_t DrawPalette(std::int32_t n) {
    const std::int32_t a = foundation::GameRand();
    const std::int32_t b = foundation::GameRand();
    return (a % n) * 10 + (b % 7) + 2;
}

// Without a sprite the count is taken as 1 and the result is 0, yet a random number is still used
// up, so the game's sequence advances alike in both cases.
std::int32_t DrawAnyPalette(const object::SpriteInstance* sprite) {
    const std::int32_t count = sprite != nullptr ? sprite->PaletteCount() : 1;
    return foundation::GameRand() % std::max(count, 1);
}

// Treating an empty palette list as one entry keeps the upper bound at 0 or more, as std::clamp
// needs. Palette 17 on a sprite with 8 palettes becomes 7.
void SetPalette(object::SpriteInstance* sprite, std::int32_t palette) {
    if (sprite != nullptr) {
        sprite->SetPalette(std::clamp(palette, 0, std::max(sprite->PaletteCount(), 1) - 1));
    }
}

bool Update(object::Mover& self, const char* role) {
    update_counter.BumpOnOneThread();
    if (!self.Mover::Update()) {
        foundation::FatalError("Update of %s \"%s\" failed", role, self.name);
    }
    return true;
}

object::ScriptValue GetValue(object::Mover& self, std::uint32_t variable, object::ScriptOperand operand) {
    get_value_counter.Bump();
    if (variable == object::variables::kPersonUnanswered) {
        return object::UnknownVariableValue(variable);
    }
    return self.Mover::GetValue(variable, operand);
}

void SetValueNoOp() { set_value_counter.Bump(); }

float PlayAnimation(object::Mover& self, const char* name, const object::AnimationOptions& options) {
    play_animation_counter.Bump();
    const bool looping = !options.not_looped;
    // Reverse wins over looping: a backwards animation gets mode 1 either way, while the state
    // change below still depends on `not_looped`.
    SetMode(self.sprite, options.reverse ? 1 : (looping ? 0 : 2));
    float length = Play(self.sprite, name != nullptr ? name : "", self);
    // A missing sprite also gives length 0, so this fallback covers it and the delay below is
    // never zero.
    if (length == 0.0f || std::isnan(length)) {
        length = 1.0f;
    }
    // An exit state of 0 means none and becomes -1, so state 0 can't be asked for this way. A
    // one-off of length 2.5 with exit state 4 hands over a change to state 4 with a delay of 2.5.
    const std::int32_t next_state = options.exit_state != 0 ? static_cast<std::int32_t>(options.exit_state) : -1;
    if (!looping && next_state != -1) {
        object::Message change = Own(self, object::kChangeState);
        change.data = next_state;
        self.SendMessageDelayed(change, length);
    }
    return length;
}

}  // namespace performer

}  // namespace tdm::building
