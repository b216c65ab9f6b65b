// Service staff behind a building's counter and the snooty figures of special
// scenes: their states, messages, places at their home and sequences.
#include <cstdint>
#include <string_view>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "content/StaffDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/ScriptStrings.h"
#include "object/SpriteInstance.h"
#include "staff/StaffCounters.h"
#include "staff/StaffKinds.h"
#include "world/World.h"

namespace tdm::staff {

namespace {

foundation::Counter has_state_counter(counters::kServiceStaffHasState);
foundation::Counter enter_state_counter(counters::kServiceStaffOnEnterState);
foundation::Counter receive_counter(counters::kServiceStaffReceiveMessage);
foundation::Counter set_home_counter(counters::kServiceStaffSetHome);

// The messages of service and snooty staff.
constexpr std::int32_t kServeGuest = 36;
constexpr std::int32_t kServed = 48;
constexpr std::int32_t kTellHomeDone = 50;
constexpr std::int32_t kDanceStep = 57;
constexpr std::int32_t kServeStep = 60;
constexpr std::int32_t kCollectGlass = 84;
constexpr std::int32_t kDone = 83;
constexpr std::int32_t kArrived = 22;
constexpr std::int32_t kFigureHome = 30;
constexpr float kGlassRound = 20.0f;
// Multiplies the animation's length for the rows marked long, so a 2 second animation holds its
// row for 40 seconds.
constexpr float kLongRow = 20.0f;

enum ServeKind : std::int32_t { kServesNothing = 0, kServesDrinks = 1, kServesFood = 2 };

struct DanceRow {
    std::int32_t play_mode;
    const char* animation;
    bool long_row;
};

// One full round of the DJ's act, with action_state as the row index. The two halves of seven rows
// differ only in the decks: the first cues deck 1 and flips deck 2, the second does the reverse.
// Rows can be added freely, as the count is taken from the table.
constexpr DanceRow kDanceTable[] = {
    {0, "Stand_dance1", true},      {1, "Stand_to_dance1", false}, {2, "Stand_to_mic", false},
    {2, "Stand_que_deck1", false},  {2, "Stand_mix", false},       {2, "Stand_flip_deck2", false},
    {2, "Stand_to_dance1", false},  {0, "Stand_dance1", true},     {1, "Stand_to_dance1", false},
    {2, "Stand_to_mic", false},     {2, "Stand_que_deck2", false}, {2, "Stand_mix", false},
    {2, "Stand_flip_deck1", false}, {2, "Stand_to_dance1", false},
};
constexpr std::int32_t kDanceRows = static_cast<std::int32_t>(std::size(kDanceTable));

// The DJ's place by rotation: with layout value 25, and otherwise.
constexpr float kDjOffsets25[4][2] = {{-108, -424}, {-44, -268}, {108, -332}, {42, -486}};
constexpr float kDjOffsets[4][2] = {{64, -324}, {-50, -338}, {-66, -224}, {51, -208}};
// Offsets from the home's position as x and y, one row per rotation from 0 to 3.
constexpr float kCookOffsets[4][2] = {{11, -152}, {-12, -148}, {-12, -126}, {12, -126}};
constexpr std::int32_t kDjFootprintLayout = 24;
constexpr std::int32_t kDjTurntableLayout = 25;
constexpr float kDjFootprintOffsetA = -206.0f;
constexpr float kDjFootprintOffsetB = -382.0f;

// Finds the part anywhere in the text, ignoring case, and not only as a whole word: "Adjutant"
// contains "DJ". This matters when naming staff, because SetHome chooses their place by such
// matches.
bool Contains(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) {
        return false;
    }
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        if (foundation::EqualsIgnoringAsciiCase(text.substr(at, part.size()), part)) {
            return true;
        }
    }
    return false;
}

// The view points into the definition and is valid only as long as that is. Without a definition
// it is empty and matches none of the sprite names compared here.
std::string_view SpriteNameOf(const Staff& staff) {
    return staff.definition != nullptr ? std::string_view(staff.definition->sprite) : std::string_view();
}

// The non-negative remainder.
std::int32_t Modulo(std::int32_t value, std::int32_t by) { return ((value % by) + by) % by; }

float GameTime() {
    const world::World* world = game::GetWorld();
    return world != nullptr ? world->clock.game_time : 0.0f;
}

// Sets only sender, receiver and type; data, flags and float_data keep the message's defaults
// until the caller fills them in.
object::Message ToObject(const Staff& staff, std::int32_t receiver, std::int32_t type) {
    object::Message message;
    message.sender = staff.id;
    message.receiver = receiver;
    message.type = type;
    return message;
}

// Without a message handler the message is dropped silently, and the same goes for PostDelayed.
void Post(object::Message message) {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->Post(message);
    }
}

void PostDelayed(object::Message message, float delay) {
    if (object::MessageHandler* handler = game::GetMessageHandler(); handler != nullptr) {
        handler->PostDelayed(message, delay);
    }
}

// Plays the animation on the member's sprite; its length (0 without a sprite).
float Play(Staff& staff, std::string_view animation) {
    // Callers use the length as the delay to the next step, so without a sprite a sequence still
    // runs through its steps, with no wait between them.
    if (staff.sprite == nullptr) {
        return 0.0f;
    }
    const object::WorldPoint at = staff.GetPosition();
    return staff.sprite->PlayAnimation(animation, GameTime(), &at);
}

// SetHome uses this as the home's rotation; an object without a sprite counts as rotation 0.
std::int32_t DirectionOf(const object::Base& object) {
    return object.sprite != nullptr ? object.sprite->FacingDirection() : 0;
}

}  // namespace

// The whole sprite name must match, ignoring case, unlike the substring tests on the member's
// name. A sprite that is not listed serves nothing, and ServeStep then does nothing for it.
std::int32_t ServiceStaff::ServeKind(std::string_view sprite_name) {
    for (const char* drinks : {"BARMAN", "BARWOMAN"}) {
        if (foundation::EqualsIgnoringAsciiCase(sprite_name, drinks)) {
            return kServesDrinks;
        }
    }
    for (const char* food : {"CHEF", "CHEFFETTE", "CHEFFFETTE"}) {
        if (foundation::EqualsIgnoringAsciiCase(sprite_name, food)) {
            return kServesFood;
        }
    }
    return kServesNothing;
}

bool ServiceStaff::HasState(std::uint32_t state) {
    has_state_counter.Bump();
    return state == 0 || state == 1 || state == 75;
}

// Entering 0 asks for 1, and entering 1 asks for 75, where the member stays as far as this method
// is concerned. Each change is posted as a message to itself, so this call finishes before the
// next state is entered.
bool ServiceStaff::OnEnterState(std::uint32_t new_state) {
    enter_state_counter.Bump();
    if (new_state == 0) {
        object::Message change = ToObject(*this, id, object::kChangeState);
        change.data = 1;
        Post(change);
    } else if (new_state == 1) {
        object::Message change = ToObject(*this, id, object::kChangeState);
        change.data = 75;
        Post(change);
        object::Message tell = ToObject(*this, home, staff_codes::kTellHome);
        // The data tells the home whether the arrival is a DJ (1) or other staff (0).
        tell.data = Contains(name, "DJ") ? 1 : 0;
        Post(tell);
        // Starts the glass rounds, for the BARMAN sprite only and not for BARWOMAN. Each round
        // schedules the next, so this one message keeps them going, and entering state 1 a second
        // time would start a second series.
        if (foundation::EqualsIgnoringAsciiCase(SpriteNameOf(*this), "BARMAN")) {
            PostDelayed(ToObject(*this, id, kCollectGlass), kGlassRound);
        }
    }
    return true;
}

// Chains the sequence: when the animation has run its length, a kServeStep arrives with next as
// its data, and ServeStep picks the following animation from it.
void ServiceStaff::PlayServeAnimation(std::string_view animation, std::int32_t next) {
    const float length = Play(*this, animation);
    object::Message step = ToObject(*this, id, kServeStep);
    step.data = next;
    SendMessageDelayed(step, length);
}

bool ServiceStaff::ReceiveMessage(const object::Message& message) {
    receive_counter.Bump();
    switch (message.type) {
        // The guest's id comes in the message's data. The guest gets kServed with the same flags
        // and float value, while the member's own animation runs separately through kServeStep.
        case kServeGuest: {
            object::Message served = ToObject(*this, message.data, kServed);
            served.flags = message.flags;
            served.data = message.data;
            served.float_data = message.float_data;
            float delay = 1.0f;
            if (foundation::EqualsIgnoringAsciiCase(SpriteNameOf(*this), "CHEF")) {
                const std::int32_t frames = sprite != nullptr ? sprite->FrameCount("catch_burger") : 0;
                const float rate = sprite != nullptr ? sprite->FrameRate() : 0.0f;
                // The CHEF sprite needs the time of its catch animation plus one second: 20 frames
                // at 10 a second give 3 seconds. Without a sprite, or at a rate of 0, which must
                // not be divided by, the delay is the plain second that other staff take.
                delay = (rate != 0.0f ? static_cast<float>(frames) / rate : 0.0f) + 1.0f;
            }
            SendMessageDelayed(served, delay);
            // Something other than idling was under way, so its animation is cut short before the
            // new order begins.
            if (action_state != 0) {
                Play(*this, "stand");
            }
            // This also ends a glass sequence: its pending steps 3, 4 and 5 each require
            // action_state to equal their own number and now do nothing. It keeps the next glass
            // round from starting as well.
            action_state = 1;
            object::Message step = ToObject(*this, id, kServeStep);
            step.data = 1;
            step.float_data = message.float_data;
            SendMessageDelayed(step, 1.0f);
            return true;
        }
        case staff_codes::kNewDay:
            // The wage of the day leaves the cash; no day total changes.
            if (world::World* world = game::GetWorld(); world != nullptr && world->player() != nullptr) {
                world->player()->cash -= static_cast<float>(wage);
            }
            // The message ends here and is not passed on to Person.
            return true;
        case kTellHomeDone:
            // Reports to the home that the member is done.
            SendMessage(ToObject(*this, home, kDone));
            return true;
        case kDanceStep:
            // action_state is the table row here, while for bar staff it is the stage of serving.
            // A value outside the table stops the dance, as no further step is sent.
            if (action_state >= 0 && action_state < kDanceRows) {
                const DanceRow& row = kDanceTable[action_state];
                if (sprite != nullptr) {
                    // The mode is set before the animation starts; SnootyStaff does it the other
                    // way round.
                    sprite->SetPlayMode(row.play_mode);
                }
                float length = Play(*this, row.animation);
                if (row.long_row) {
                    length *= kLongRow;
                }
                SendMessageDelayed(ToObject(*this, id, kDanceStep), length);
                // Row 13 is followed by row 0, so the dance goes on without end.
                action_state = (action_state + 1) % kDanceRows;
            }
            return true;
        case kServeStep:
            ServeStep(message.data);
            return true;
        case kCollectGlass:
            // A round begins only when the member is idle, but the next one is scheduled in either
            // case, so a busy barman skips a round without losing the later ones.
            if (action_state == 0) {
                action_state = 3;
                PlayServeAnimation("pick_up_glass", 3);
            }
            SendMessageDelayed(ToObject(*this, id, kCollectGlass), kGlassRound);
            return true;
        default:
            return Person::ReceiveMessage(message);
    }
}

// Data is the step to run now. Food goes 1 (catch), 0 (serve), 2 (stand). A drink goes 1 (serve),
// 2 (stand). The glass round goes 3 (blow or clean), 4 (replace), 5 (stand).
void ServiceStaff::ServeStep(std::int32_t data) {
    switch (ServeKind(SpriteNameOf(*this))) {
        case kServesFood:
            if (data == 0) {
                PlayServeAnimation("serve_burger", 2);
            } else if (data == 1) {
                PlayServeAnimation("catch_burger", 0);
            } else {
                Play(*this, "stand");
            }
            return;
        case kServesDrinks:
            switch (data) {
                case 1:
                    action_state = 1;
                    PlayServeAnimation("serve_drink", 2);
                    return;
                case 3:
                    // Runs only if no order has come in since the glass was picked up; a step left
                    // over from an interrupted round finds another action_state and is ignored.
                    // Steps 4 and 5 are guarded in the same way.
                    if (action_state == 3) {
                        // One random draw is taken, and only when the step is still current, so
                        // ignored steps do not advance the game's random sequence.
                        PlayServeAnimation((foundation::GameRand() & 1) != 0 ? "blow_glass" : "clean_glass", 4);
                        action_state = 4;
                    }
                    return;
                case 4:
                    if (action_state == 4) {
                        PlayServeAnimation("replace_glass", 5);
                        action_state = 5;
                    }
                    return;
                case 5:
                    if (action_state == 5) {
                        Play(*this, "stand");
                        // Back to idle, which lets the next glass round begin.
                        action_state = 0;
                    }
                    return;
                default:
                    // Step 2, the end of serving a drink, lands here and makes the member idle
                    // again.
                    action_state = 0;
                    Play(*this, "stand");
                    return;
            }
        default:
            return;
    }
}

// Places the member by its name: a DJ or a cook is moved to a spot that depends on the home's
// rotation, while others stay where they are and only turn. The home is stored before it is looked
// up, so it is kept even if the object does not exist.
void ServiceStaff::SetHome(std::int32_t building_id) {
    set_home_counter.Bump();
    home = building_id;
    const object::Manager* objects = game::GetObjectManager();
    const object::Base* object = objects != nullptr ? objects->FindById(building_id) : nullptr;
    if (object == nullptr) {
        return;
    }
    const building::Building* building = building::AsBuilding(object);
    const std::int32_t r = DirectionOf(*object);
    const object::WorldPoint at = object->GetPosition();
    if (Contains(name, "DJ")) {
        const std::int32_t layout =
            building != nullptr && building->definition != nullptr ? building->definition->behavior : 0;
        object::WorldPoint place = at;
        std::int32_t facing = 0;
        // Layout 24 can only have come from a definition, so the definition is known to exist when
        // its width and height are read.
        if (layout == kDjFootprintLayout && building != nullptr) {
            const object::TileCoord tile = building->GetTile();
            place = object::Grid::GetFootprintOffsetPoint(
                tile.column, tile.row, static_cast<std::uint32_t>(building->definition->width),
                static_cast<std::uint32_t>(building->definition->height), kDjFootprintOffsetA, kDjFootprintOffsetB,
                static_cast<std::uint32_t>(r));
            // Rotations 0 to 3 give facings 2, 1, 0 and 3.
            facing = Modulo(6 - r, 4);
        } else {
            const bool turntable = layout == kDjTurntableLayout;
            // Guards the table index; at any other rotation the DJ stands at the home's own
            // position.
            if (r >= 0 && r <= 3) {
                const float(&offset)[2] = turntable ? kDjOffsets25[r] : kDjOffsets[r];
                place.x = at.x + offset[0];
                place.y = at.y + offset[1];
            }
            // For rotations 0 to 3, layout 25 gives facings 2, 0, 6 and 4, and the other layouts
            // 4, 2, 0 and 6. Modulo keeps the result from 0 to 7 even if the difference is
            // negative.
            facing = Modulo((turntable ? 10 : 12) - 2 * r, 8);
        }
        Teleport(place.x, place.y, 0.0f);
        if (sprite != nullptr) {
            sprite->SetDirectionClamped(facing);
        }
        // Starts the dance, which from then on sends its own next step; a second call for a DJ
        // would set a second run of steps going on the same action_state.
        SendMessage(ToObject(*this, id, kDanceStep));
        return;
    }
    if (Contains(name, "CHEF")) {
        object::WorldPoint place = at;
        if (r >= 0 && r <= 3) {
            place.x = at.x + kCookOffsets[r][0];
            place.y = at.y + kCookOffsets[r][1];
        }
        // A cook keeps the height of its home, whereas a DJ is put at height 0.
        Teleport(place.x, place.y, at.z);
        if (sprite != nullptr) {
            // Rotations 0 to 3 give facings 3, 1, 7 and 5.
            sprite->SetDirectionClamped(Modulo(11 - 2 * r, 8));
        }
        return;
    }
    if (building != nullptr && sprite != nullptr) {
        sprite->FaceTowards(building->GetServePosition(), GetPosition());
    }
}

// kServeStep has another meaning here than for ServiceStaff: its data is a script text id that
// names the animation to play, not a step number.
bool SnootyStaff::ReceiveMessage(const object::Message& message) {
    snooty_counter().Bump();
    if (message.type == kArrived) {
        Post(ToObject(*this, home, kArrived));
        return true;
    }
    if (message.type == kServeStep) {
        const char* animation = object::ResolveScriptText(static_cast<std::uint32_t>(message.data));
        // A lookup that finds no text gives null, from which a string_view must not be built, so
        // an empty name takes its place.
        const float length = Play(*this, animation != nullptr ? animation : "");
        if (sprite != nullptr) {
            sprite->SetPlayMode(2);
        }
        // Flags of 0 ask for an answer: the home gets kDone once the animation has run its length.
        // With other flags the animation plays and nothing is reported.
        if (message.flags == 0) {
            PostDelayed(ToObject(*this, home, kDone), length);
        }
        return true;
    }
    return Person::ReceiveMessage(message);
}

// Only records the home and tells it so; unlike service staff, the figure is neither moved nor
// turned here.
void SnootyStaff::SetHome(std::int32_t object_id) {
    snooty_counter().Bump();
    home = object_id;
    Post(ToObject(*this, object_id, kFigureHome));
}

// Takes a temporary figure for each staff definition through its messages, repeat times over; a
// repeat of 0 or less does nothing. ReceiveMessage is called directly, but the answers are still
// posted through the game's handler, addressed to the made-up home ids.
void SnootyStaff::LifecycleFixture(std::int32_t repeat) {
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr) {
        return;
    }
    for (std::int32_t round = 0; round < repeat; ++round) {
        for (std::size_t i = 0; i < params->staff.size(); ++i) {
            SnootyStaff figure(params->staff[i].key.c_str());
            figure.id = static_cast<std::int32_t>(0x7F000000u + i);
            figure.home = static_cast<std::int32_t>(0x7F100000u + i);
            for (const char* animation : {"d_stand_snooty", "stand", "no_such_animation"}) {
                // Covers both outcomes of kServeStep, with an answer to the home (0) and without
                // one (1).
                for (const std::int32_t flags : {0, 1}) {
                    object::Message message = ToObject(figure, figure.id, kServeStep);
                    // ToObject has entered the figure as sender; it is replaced so that the
                    // message appears to come from its home.
                    message.sender = figure.home;
                    message.flags = flags;
                    message.data = static_cast<std::int32_t>(object::ScriptStrings::Intern(animation));
                    figure.ReceiveMessage(message);
                }
            }
            object::Message arrived = ToObject(figure, figure.id, kArrived);
            arrived.sender = figure.home;
            figure.ReceiveMessage(arrived);
            // A false answer is only logged with the definition's index, and the run goes on.
            if (!figure.OnEnterState(1)) {
                foundation::LogPrint("autotest: FAILED snooty-enter-state answered false %zu", i);
            }
        }
    }
}

}  // namespace tdm::staff
