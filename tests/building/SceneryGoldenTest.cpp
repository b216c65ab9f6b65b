// The headless s1 world from seed 1 with the real scenery and sharks,
// ticked for two game days at 1/60 s per frame and speed level 2. At ten in
// the morning the player places two benches, a lounger, a bin, two street
// lamps, a beach fire, a burnt-in paving, a hoarding and litter vomit, and
// fake guests sit down on the benches (state 24); a shark is created in the
// northern sea among four fake swimmers (state 22). At noon litter fills
// the bin, in the afternoon lightning breaks a lamp and one sitter gets up;
// in the evening a mechanic's visit repairs the lamp; the next morning the
// paving is removed. The lines: every change of a scenery's state, seats,
// litter or damage, each lit scenery's light at every whole hour, the
// shark's states, swim targets and victims, the cleaning and repair calls,
// and per day the reminders guests heard; with their SHA-256 they equal
// tests/golden/scenery_s1.txt (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Scenery.h"
#include "building/Shark.h"
#include "foundation/Sha256.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "support/TestSupport.h"
#include "weather/WeatherServices.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"
#include "world/support/WorldDump.h"

namespace tdm::building {
namespace {

using world::testing::Real;

// Stands in for an object's id where a message comes from the player; Send puts it in as the
// sender.
constexpr std::int32_t kPlayer = -1;
constexpr std::uint8_t kGuestClass = 3;
constexpr std::uint8_t kSharkClass = 13;

// The message hooks are plain functions and can carry no state of their own, so the text they
// share with the test lives in this static. It outlasts a test run, which is why the test clears
// it first.
std::string& Lines() {
    static std::string lines;
    return lines;
}

// An ordered map, so the summary at the end comes out by rising day. Key -1 collects reminders
// posted while the context has no world.
std::map<std::int32_t, std::int32_t>& Reminders() {
    static std::map<std::int32_t, std::int32_t> heard;  // day -> guests reminded
    return heard;
}

// Ends in a space so callers can append directly. Without a world in the context there is no clock
// to read, so messages hooked that early get a fixed word in place of the time.
std::string Stamp() {
    const world::World* world = game::GameContext::Get().world;
    if (world == nullptr) {
        return "start-up ";
    }
    std::ostringstream out;
    out << "day " << world->clock.game_day << " " << Real(world->clock.day_time) << " ";
    return out.str();
}

object::Base* Find(std::int32_t id) {
    const object::Manager* objects = game::GameContext::Get().objects;
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

bool IsShark(std::int32_t id) { return AsShark(Find(id)) != nullptr; }

// The shark's messages; of the scenery's, all but the reminders (counted).
bool RecordPost(object::MessageHandler&, const object::Message& message) {
    // The sender alone decides what is recorded. A sitter's own message to a bench is therefore
    // not written; its effect shows in the bench's line from RecordChanges.
    const bool from_scenery = AsScenery(Find(message.sender)) != nullptr;
    if (from_scenery && message.type == 73) {
        const world::World* world = game::GameContext::Get().world;
        ++Reminders()[world != nullptr ? world->clock.game_day : -1];
        return false;
    }
    // Type 84 is left out for scenery only; the same type from a shark would still be written.
    if (IsShark(message.sender) || (from_scenery && message.type != 84)) {
        std::ostringstream out;
        out << Stamp() << "message " << message.type << " from " << message.sender << " to " << message.receiver
            << " flags " << message.flags << " data " << message.data << "\n";
        Lines() += out.str();
    }
    return false;
}

bool RecordDelayedPost(object::MessageHandler& handler, const object::Message& message, float delay) {
    if (IsShark(message.sender) || (AsScenery(Find(message.sender)) != nullptr && message.type != 84)) {
        Lines() += "delayed " + Real(delay) + " ";
    }
    return RecordPost(handler, message);
}

// What counts as a change. One record serves both kinds: for a shark, items holds its
// action_state, and for scenery victim stays -1. The defaulted equality compares every field, so a
// field added here also becomes a reason to write a line.
struct Seen {
    std::uint32_t state = 0;
    std::int32_t items = 0;
    std::int32_t attached = 0;
    bool vandalised = false;
    std::int32_t repair_state = 0;
    bool called_cleaning = false;
    bool called_repairing = false;
    std::int32_t victim = -1;

    friend bool operator==(const Seen&, const Seen&) = default;
};

// Compares each scenery and shark with its last recorded values and writes a line only on a
// difference. It samples once per call, so a value that changes and changes back between two calls
// leaves no trace, and an object that disappears gets no line.
void RecordChanges(const world::World& world, std::map<std::int32_t, Seen>& seen) {
    for (object::Base* object : world.objects()->others()) {
        Seen now;
        std::ostringstream out;
        if (const Scenery* scenery = AsScenery(object); scenery != nullptr) {
            // Filled by position, so the order must follow the fields of Seen. Neighbours of the
            // same type, such as items and attached_count, could be swapped without a compile
            // error.
            now = {scenery->state,       scenery->items,           scenery->attached_count,
                   scenery->vandalised,  scenery->repair_state,    scenery->called_cleaning,
                   scenery->called_repairing, -1};
            out << Stamp() << "scenery " << scenery->id << " " << scenery->name << " state " << now.state
                << " items " << now.items << " seated " << now.attached << " vandalised " << now.vandalised
                << " damage " << now.repair_state << " cleaning " << now.called_cleaning << " repair "
                << now.called_repairing << "\n";
        } else if (const Shark* shark = AsShark(object); shark != nullptr) {
            now.state = shark->state;
            now.victim = shark->victim;
            now.items = shark->action_state;
            // The position is printed but is not part of Seen, so swimming alone adds no line; the
            // point shown is where the shark was when its state, victim or quadrant changed.
            out << Stamp() << "shark " << shark->id << " state " << now.state << " victim " << now.victim
                << " quadrant " << now.items << " at " << Real(shark->pos.x) << " " << Real(shark->pos.y) << "\n";
        } else {
            continue;
        }
        const auto found = seen.find(object->id);
        // An object seen for the first time always gets a line, even with all its values at their
        // defaults.
        if (found == seen.end() || !(found->second == now)) {
            Lines() += out.str();
            seen[object->id] = now;
        }
    }
}

// Writes every scenery with a light routine whether or not its light changed. The light is asked
// for the clock's present time, which is the first frame of the new hour and may lie slightly past
// it.
void RecordLights(const world::World& world) {
    for (object::Base* object : world.objects()->others()) {
        if (const Scenery* scenery = AsScenery(object); scenery != nullptr && scenery->has_light_routine) {
            Lines() += Stamp() + "light " + std::to_string(scenery->id) + " " +
                       (scenery->LightIsOn(world.clock.day_time) ? "on" : "off") + "\n";
        }
    }
}

// Expects the creation to succeed and returns the scenery the world made. The frame is narrowed to
// eight bits, so it must lie in 0 to 255.
Scenery& Place(world::World& world, const char* key, std::int32_t column, std::int32_t row, const char* name,
               std::int32_t frame) {
    world::SceneryCreation payload;
    world::CopyCreationText(payload.type_key, sizeof payload.type_key, key);
    world::CopyCreationText(payload.name, sizeof payload.name, name);
    payload.column = column;
    payload.row = row;
    payload.has_frame = true;
    payload.frame = static_cast<std::uint8_t>(frame);
    Scenery* scenery = AsScenery(world.CreateObjectOfType(object::kSceneryClass, &payload));
    Lines() += Stamp() + "placed " + std::to_string(scenery->id) + " " + key + " lights " + Real(scenery->lights_on) +
               " " + Real(scenery->lights_off) + " at " + Real(scenery->pos.x) + " " + Real(scenery->pos.y) + "\n";
    return *scenery;
}

object::Base& Guest(world::World& world, std::uint32_t column, std::uint32_t row, std::uint32_t state) {
    world::GuestCreation payload;
    world::CopyCreationText(payload.key, sizeof payload.key, "guest_00");
    const object::WorldPoint centre = world.grid()->TileCentrePoint(column, row);
    payload.x = centre.x;
    payload.y = centre.y;
    object::Base* guest = world.CreateObjectOfType(kGuestClass, &payload);
    // Set again after creation, so the guest stands at the tile's centre whatever the creation did
    // with the payload's point. The state comes last, once the guest is in place.
    guest->SetPosition(centre.x, centre.y, 0.0f);
    guest->SetState(state);
    return *guest;
}

void Send(world::World& world, std::int32_t sender, std::int32_t receiver, std::int32_t type, std::int32_t data) {
    object::Message message;
    message.sender = sender;
    message.receiver = receiver;
    message.type = type;
    message.data = data;
    world.messages()->Post(message);
}

TEST(SceneryGoldenTest, TwoDaysOfTheFirstScenarioWithSceneryAndAShark) {
    // Both statics would still hold the previous run's lines if the test were repeated in one
    // process.
    Lines().clear();
    Reminders().clear();
    world::testing::HeadlessWorld headless;
    InstallSceneryClass();
    InstallSharkClass();
    // The hooks go in before Build so that messages posted while the world is being made are
    // recorded too.
    object::MessageHandler::SetHooks(&RecordPost, &RecordDelayedPost);
    world::World& world = headless.Build("s1");
    world.SetGameSpeedLevel(2);

    std::map<std::int32_t, Seen> seen;
    // With nothing seen yet, this writes a starting line for every scenery and shark already in
    // the world.
    RecordChanges(world, seen);
    std::vector<object::Base*> sitters;
    Scenery* bin = nullptr;
    Scenery* lamp = nullptr;
    Scenery* paving = nullptr;
    // Each step asks for its own number, so the steps run once each, in order, and at most one per
    // frame. This also guarantees that bin, lamp and paving are set before a later step uses them.
    std::int32_t done = 0;  // the steps of the script below taken so far
    // Starts at the present hour, so the first lights are written when the next hour begins.
    std::int32_t hour = static_cast<std::int32_t>(world.clock.day_time);
    while (world.clock.game_day < 2) {
        headless.Frame();
        const float now = world.clock.day_time;
        if (done == 0 && now >= 10.0f) {
            Scenery& bench = Place(world, "bench", 60, 60, "BENCH", 2);
            Scenery& other_bench = Place(world, "bench", 62, 60, "BENCH", 5);
            Place(world, "lounger", 64, 30, "Lounger", 0);
            bin = &Place(world, "bin", 61, 62, "Bin", 0);
            lamp = &Place(world, "streetlamp", 59, 58, "STREETLAMP", 0);
            Place(world, "streetlamp", 66, 58, "STREETLAMP", 3);
            Place(world, "beachfire", 66, 32, "BEACHFIRE", 0);
            paving = &Place(world, "paving", 52, 52, "Paving", 0);
            Place(world, "hoarding_fence", 56, 70, "HOARDING_FENCE", 1);
            Place(world, "litterpuke", 61, 61, "Litter", 0);
            // The first bench is listed twice and gets two sitters, the other gets one. Only the
            // first element names std::pair; the list's type is deduced from it.
            for (const auto& [target, column] : {std::pair{&bench, 60u}, {&bench, 60u}, {&other_bench, 62u}}) {
                object::Base& sitter = Guest(world, column, 60, 24);
                sitters.push_back(&sitter);
                // The sitter is the sender, so it has to exist before the bench can be told about
                // it.
                Send(world, sitter.id, target->id, object::kChangeState, 4);
            }
            for (const std::uint32_t column : {60u, 62u, 64u, 66u}) {
                Guest(world, column, 15, 22);
            }
            world::SharkCreation shark;
            world::CopyCreationText(shark.key, sizeof shark.key, "Shark");
            const object::WorldPoint corner = world.grid()->TileCentrePoint(52, 10);
            const object::WorldPoint opposite = world.grid()->TileCentrePoint(76, 18);
            // Tile (76, 18) goes in first and (52, 10) second, each coordinate cut to a whole
            // number. The shark's start at (63, 14) and the swimmers on row 15, columns 60 to 66,
            // lie between those two tiles.
            shark.bounds = {static_cast<std::int32_t>(opposite.x), static_cast<std::int32_t>(opposite.y),
                            static_cast<std::int32_t>(corner.x), static_cast<std::int32_t>(corner.y)};
            const object::WorldPoint start = world.grid()->TileCentrePoint(63, 14);
            shark.x = start.x;
            shark.y = start.y;
            shark.owner = 1;
            world.CreateObjectOfType(kSharkClass, &shark);
            ++done;
        } else if (done == 1 && now >= 12.0f) {
            bin->SetBinLitter(8);
            ++done;
        } else if (done == 2 && now >= 15.0f) {
            weather::GetWeatherScenery()->Vandalise(*lamp);
            // This is one of the first bench's two sitters. The script sends the bench no message
            // here, so any change in its seat count comes from the game's own code.
            sitters[0]->SetState(0);
            ++done;
        } else if (done == 3 && now >= 18.0f) {
            Send(world, kPlayer, lamp->id, 39, 0);  // a mechanic's visit
            // The day has to be tested as well: the step before ran at 18:00, so the time alone
            // would already be past 10:00 and the paving would go in the very next frame.
            ++done;
        } else if (done == 4 && world.clock.game_day == 1 && now >= 10.0f) {
            // Read before the removal, so the line shows only the difference and not the player's
            // balance.
            const float cash = world.player()->cash;
            paving->Remove();
            Lines() += Stamp() + "refund " + Real(world.player()->cash - cash) + "\n";
            ++done;
        }
        // Runs after the script's step, so what a step places or changes is recorded in the same
        // frame with the same time.
        RecordChanges(world, seen);
        // Tests for a different hour, not a later one, so the step from 23 to 0 at midnight counts
        // too. Going from 9.99 to 10.01 turns 9 into 10 and writes the lights once.
        if (static_cast<std::int32_t>(now) != hour) {
            hour = static_cast<std::int32_t>(now);
            RecordLights(world);
        }
    }
    for (const auto& [heard_day, count] : Reminders()) {
        Lines() += "reminders day " + std::to_string(heard_day) + " " + std::to_string(count) + "\n";
    }
    // The hooks belong to the handler class and not to this world, so they are taken out before
    // the world goes and before another test posts messages.
    object::MessageHandler::SetHooks(nullptr, nullptr);

    // The digest covers the lines above it and not its own line.
    const std::string dump = Lines() + "sha256 " + foundation::Sha256Hex(Lines()) + "\n";
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/scenery_s1.txt";
    // The variable only has to exist; its value is not read. The comparison below still runs and
    // then reads back the file just written.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::building
