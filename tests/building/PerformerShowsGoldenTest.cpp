// The stage shows in the headless s1 world from seed 1, ticked for two game
// days at 1/60 s per frame and speed level 2, with the real buildings and
// performers. Two stages of the fixture pack stand at rotations 0 and 1;
// on day 0 their three slots hold the first three of the six shows, on day
// 1 the other three, so each show runs at both stages. A stand-in for the
// construction manager finishes the stages at once; every slot has an
// audience of two (ids that no object holds, so the messages stop at the
// post). The test sprites give each animation a length by its name.
//
// The lines: every message posted to or from a performer or a stage (at
// once or delayed, with its time, type, data and extra), every change of a
// performer's state, every performer created and deleted; with their
// SHA-256 they equal tests/golden/shows_s1.txt (TDM_UPDATE_GOLDEN=1 rewrites
// it). Checked on the way: each show reports 59 to its stage exactly once,
// turns never pass between the stages, a weight lifter has its barbell
// exactly in state 4, and no performer is left at the end.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/BuildingServices.h"
#include "building/EnsembleShow.h"
#include "building/Performer.h"
#include "building/PerformerClasses.h"
#include "building/fakes/FakeBuildingUpper.h"
#include "building/fakes/InstantBuilders.h"
#include "building/fakes/FakePerformerSprites.h"
#include "content/WorldParams.h"
#include "foundation/AsciiCase.h"
#include "foundation/Sha256.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/SpriteBankServices.h"
#include "object/WorldServices.h"
#include "object/fakes/FakeSprites.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"
#include "world/support/WorldDump.h"

namespace tdm::building {
namespace {

using world::testing::Real;

// The order matters: book() takes entry 3 * day + slot. EventId() compares the names with the
// event keys without regard to case.
constexpr const char* kShows[] = {"AEROBICS", "CABARET", "CATWALK", "SINGING", "WEIGHTLIFTER", "WETTSHIRT"};
constexpr std::int32_t kAudience[] = {90001, 90002};
constexpr std::int32_t kPlacer = -1;

// The range test holds only while the class ids from kCabaretClass to kWetTShirtClass belong to
// performers alone. The aerobic class lies outside that range and is tested by itself.
bool IsPerformerClass(std::uint8_t type) { return (type >= kCabaretClass && type <= kWetTShirtClass) || type == kAerobicClass; }

// The message hooks are plain functions and cannot capture anything, so the trace, the stage ids
// and the counters live in function statics. They outlast a test run, which is why the test resets
// them at its start.
std::string& Lines() {
    static std::string lines;
    return lines;
}

std::set<std::int32_t>& Stages() {
    static std::set<std::int32_t> stages;
    return stages;
}

// Gives null when there is no object manager yet or when no object holds the id, as with the
// placer and the audience.
object::Base* Find(std::int32_t id) {
    const object::Manager* objects = game::GameContext::Get().objects;
    return objects != nullptr ? objects->FindById(id) : nullptr;
}

// Stages count by their recorded id, performers by looking up the live object. A performer that is
// already deleted is no longer found, so a message naming it is kept only if its other end is
// traced.
bool Traced(std::int32_t id) {
    if (Stages().count(id) != 0) {
        return true;
    }
    const object::Base* object = Find(id);
    return object != nullptr && IsPerformerClass(object->type);
}

float Now() { return object::GetWorldServices() != nullptr ? object::GetWorldServices()->GameTime() : 0.0f; }

std::int32_t BuildingOf(const object::Base& performer);

std::int32_t& TurnPasses() {
    static std::int32_t count = 0;
    return count;
}
std::int32_t& CrossStagePasses() {
    static std::int32_t count = 0;
    return count;
}

// Writes one line per traced message; a negative delay marks a message posted at once. The text
// around the numbers matters to the test too: the count of reports at the end searches for " type
// 59 from " and for " to <id> " with its closing space.
void Record(const object::Message& message, float delay) {
    if (!Traced(message.sender) && !Traced(message.receiver)) {
        return;
    }
    const object::Base* from = Find(message.sender);
    const object::Base* to = Find(message.receiver);
    // A turn passes when one performer puts another into state 4. A performer that sends the
    // change to itself is left out by from != to.
    if (message.type == object::kChangeState && message.data == 4 && from != nullptr && to != nullptr &&
        from != to && IsPerformerClass(from->type)) {
        ++TurnPasses();
        // BuildingOf() gives -1 for a receiver that is no performer, so such a message would count
        // as crossing stages as well.
        CrossStagePasses() += BuildingOf(*from) != BuildingOf(*to) ? 1 : 0;
    }
    std::ostringstream out;
    out << Real(Now()) << (delay < 0.0f ? " post" : " delayed " + Real(delay)) << " type " << message.type << " from "
        << message.sender << " to " << message.receiver << " flags " << message.flags << " data " << message.data
        << " extra " << message.extra << "\n";
    Lines() += out.str();
}

bool RecordPost(object::MessageHandler&, const object::Message& message) {
    Record(message, -1.0f);
    return false;
}

bool RecordDelayedPost(object::MessageHandler&, const object::Message& message, float delay) {
    Record(message, delay);
    return false;
}


// Every slot gets its audience before its show starts.
void SeatAudience(std::int32_t phase, BuildingEvents& events, std::int32_t after) {
    // The hook is called again and again, so the check for an empty audience keeps the two ids
    // from being added twice. Events of buildings other than the two stages are left alone.
    if (phase == 0 && after == 0 && !events.running && events.Current().audience.empty() &&
        Stages().count(events.building_id) != 0) {
        for (const std::int32_t member : kAudience) {
            events.AddAudience(member);
        }
    }
}

// Returns the index of the first event whose key matches. An unknown key fails the test but does
// not stop it, and the caller goes on with -1.
std::int32_t EventId(const std::string& key) {
    const content::WorldParams& params = *content::WorldParams::Get();
    for (std::int32_t id = 0; id < params.event_count; ++id) {
        if (foundation::EqualsIgnoringAsciiCase(params.events[static_cast<std::size_t>(id)].key, key)) {
            return id;
        }
    }
    ADD_FAILURE() << "no event " << key;
    return -1;
}

// Each performer class is tried in turn for its own performer_type; an object of another class
// gives -1.
std::int32_t VariantOf(const object::Base& performer) {
    if (const auto* p = dynamic_cast<const Aerobic*>(&performer)) return p->performer_type;
    if (const auto* p = dynamic_cast<const Cabaret*>(&performer)) return p->performer_type;
    if (const auto* p = dynamic_cast<const Singer*>(&performer)) return p->performer_type;
    if (const auto* p = dynamic_cast<const Catwalk*>(&performer)) return p->performer_type;
    if (const auto* p = dynamic_cast<const WeightLifter*>(&performer)) return p->performer_type;
    if (const auto* p = dynamic_cast<const WetTShirt*>(&performer)) return p->performer_type;
    return -1;
}

std::int32_t BuildingOf(const object::Base& performer) {
    if (const auto* p = dynamic_cast<const Aerobic*>(&performer)) return p->owner_building;
    if (const auto* p = dynamic_cast<const Cabaret*>(&performer)) return p->owner_building;
    if (const auto* p = dynamic_cast<const Singer*>(&performer)) return p->owner_building;
    if (const auto* p = dynamic_cast<const Catwalk*>(&performer)) return p->owner_building;
    if (const auto* p = dynamic_cast<const WeightLifter*>(&performer)) return p->owner_building;
    if (const auto* p = dynamic_cast<const WetTShirt*>(&performer)) return p->owner_building;
    return -1;
}

// What the trace knew about a live performer at the end of a frame; the next frame is compared
// with it to find the changes.
struct Seen {
    std::uint32_t state = 0;
    std::int32_t building = 0;
};

TEST(PerformerShowsGoldenTest, TwoDaysOfShowsAtTwoStagesOfTheFirstScenario) {
    Lines().clear();
    Stages().clear();
    TurnPasses() = 0;
    CrossStagePasses() = 0;
    world::testing::HeadlessWorld headless;
    InstallBuildingClass();
    InstallPerformerClasses();
    fakes::FakePerformerSprites sprites;
    fakes::UpperServicesScope upper;
    fakes::InstantBuilders builders(2, true, kPlacer);
    BuildingConstruction* previous_builders = SetBuildingConstruction(&builders);
    BuildingEventsTickHook previous_hook = SetBuildingEventsTickHook(&SeatAudience);
    // The hooks go in before the world is built, but a stage's messages are traced only once its
    // id is in Stages(), which happens further down after placing.
    object::MessageHandler::SetHooks(&RecordPost, &RecordDelayedPost);

    world::World& world = headless.Build("s1");
    world.SetGameSpeedLevel(2);
    std::vector<Building*> stages;
    for (const std::int32_t rotation : {0, 1}) {
        world::BuildingCreation payload;
        world::CopyCreationText(payload.key, sizeof payload.key, "show_stage");
        payload.column = 50 + 10 * rotation;
        payload.row = 56;
        payload.rotation = rotation;
        object::Message message;
        message.sender = kPlacer;
        message.receiver = object::kWorldId;
        message.data = object::kBuildingClass;
        world.PostPlaceCommand(message, &payload);
        // The last building is only a starting value. The loop then picks the show stage whose id
        // is not yet recorded, so the second pass skips the first stage. The building has to exist
        // as soon as PostPlaceCommand returns.
        Building* stage = AsBuilding(world.objects()->buildings().back());
        for (object::Base* object : world.objects()->buildings()) {
            if (Building* b = AsBuilding(object); b != nullptr && b->definition->key == "show_stage" &&
                                                 Stages().count(b->id) == 0) {
                stage = b;
            }
        }
        ASSERT_NE(stage, nullptr);
        upper.SetRotation(*stage, rotation);
        ASSERT_NE(stage->events, nullptr);
        Stages().insert(stage->id);
        stages.push_back(stage);
        // The trace opens with both stages, their rotations and positions, so a shifted placement
        // shows at once in the golden comparison.
        Lines() += "stage " + std::to_string(stage->id) + " rotation " + std::to_string(rotation) + " at " +
                   Real(stage->pos.x) + " " + Real(stage->pos.y) + "\n";
    }
    // Fills the three slots of both stages with the day's half of kShows: on day 1, slot 2 takes
    // entry 3 * 1 + 2 = 5, the wet T-shirt contest.
    const auto book = [&](std::int32_t day) {
        for (Building* stage : stages) {
            for (std::int32_t slot = 0; slot < 3; ++slot) {
                stage->events->SetSlotEvent(slot, EventId(kShows[3 * day + slot]));
            }
        }
    };
    book(0);

    std::map<std::int32_t, Seen> seen;  // live performers
    std::int32_t barbell_checks = 0;
    std::int32_t day = world.clock.game_day;
    while (world.clock.game_day < 2) {
        headless.Frame();
        // The recorded drawing calls are not needed here; without the clearing they would pile up
        // through two game days of frames.
        upper.drawing.calls.clear();
        // The second booking is made right after the frame in which the day turned, and only once,
        // because day is brought up to date first. When the clock reaches day 2 the loop ends and
        // nothing more is booked.
        if (world.clock.game_day != day) {
            day = world.clock.game_day;
            if (day == 1) {
                book(1);
            }
        }
        // The performers alive after this frame are set against those of the frame before. A new
        // id gives a "created" line, a missing one a "deleted" line. A performer that came and
        // went within a single frame would leave neither.
        std::map<std::int32_t, Seen> now;
        for (object::Base* object : world.objects()->others()) {
            if (!IsPerformerClass(object->type)) {
                continue;
            }
            const Seen current{object->state, BuildingOf(*object)};
            now[object->id] = current;
            const auto before = seen.find(object->id);
            if (before == seen.end()) {
                Lines() += Real(world.clock.game_time) + " created " + std::to_string(object->id) + " " +
                           object->name + " variant " + std::to_string(VariantOf(*object)) + " at " +
                           Real(object->pos.x) + " " + Real(object->pos.y) + " visible " +
                           std::to_string(object->visible) + "\n";
            }
            // A new performer gets its first state line straight after its "created" line. If the
            // state changes several times within one frame, only the last one is written here; the
            // messages show the steps between.
            if (before == seen.end() || before->second.state != current.state) {
                Lines() += Real(world.clock.game_time) + " performer " + std::to_string(object->id) + " state " +
                           std::to_string(object->state) + "\n";
            }
            if (const auto* lifter = dynamic_cast<const WeightLifter*>(object); lifter != nullptr) {
                // The equality works both ways: a lifter on stage without a barbell fails, and so
                // does one holding a barbell in any other state.
                EXPECT_EQ(lifter->attached != nullptr, lifter->state == performer_states::kOnStage);
                ++barbell_checks;
            }
        }
        // The map is ordered by id, so several deletions in one frame are written in a fixed order
        // and the dump stays the same from run to run.
        for (const auto& [id, was] : seen) {
            if (now.count(id) == 0) {
                Lines() += Real(world.clock.game_time) + " deleted " + std::to_string(id) + "\n";
            }
        }
        seen = std::move(now);
    }
    // The hooks come off before the world is destroyed, so nothing posted during the teardown
    // reaches the trace. The tick hook and the builders are put back while the local builders
    // object still exists.
    object::MessageHandler::SetHooks(nullptr, nullptr);
    headless.Destroy();
    SetBuildingEventsTickHook(previous_hook);
    SetBuildingConstruction(previous_builders);

    EXPECT_TRUE(seen.empty()) << "every performer went";
    // These lower bounds make sure that the checks inside the loop had something to look at; a run
    // without lifters or turns would otherwise pass them unnoticed.
    EXPECT_GT(barbell_checks, 100);
    EXPECT_GT(TurnPasses(), 20);
    EXPECT_EQ(CrossStagePasses(), 0) << "turns stay at their stage";
    // One 59 from a performer to each stage per show.
    std::string line;
    for (const std::int32_t stage : Stages()) {
        std::int32_t count = 0;
        // The search covers messages posted at once and delayed ones alike, since both kinds of
        // line carry this text.
        std::string needle = " type 59 from ";
        std::istringstream lines(Lines());
        while (std::getline(lines, line)) {
            const auto at = line.find(needle);
            // The closing space keeps one id from matching the start of another: " to 12 " is not
            // found in " to 123 flags".
            if (at == std::string::npos || line.find(" to " + std::to_string(stage) + " ") == std::string::npos) {
                continue;
            }
            // std::stoi stops at the first character that is no digit, so "140 to 12 flags" gives
            // the sender 140. Lines sent by a stage are not reports and add nothing.
            const std::int32_t sender = std::stoi(line.substr(at + needle.size()));
            count += Stages().count(sender) == 0 ? 1 : 0;
        }
        // Three shows on each of two days make six reports per stage. Both stages hold the same
        // bookings, so the number is the same for each.
        EXPECT_EQ(count, 6) << "one report per show at stage " << stage;
    }

    // The digest is taken over the lines alone, before its own line is added, so it can be worked
    // out again from the file without its last line.
    const std::string dump = Lines() + "sha256 " + foundation::Sha256Hex(Lines()) + "\n";
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/shows_s1.txt";
    // In an update run the file is written first and then read back, so the comparison below
    // passes on the new contents.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::building
