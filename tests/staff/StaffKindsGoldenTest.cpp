// Three game days of the headless s1 world from seed 1, ticked by the world,
// with one member of each working kind on the fixture pack's object scripts
// (tests/fixtures/staff_logic.py). A stand-in for the rest of the island
// scripts fake guests (walkers, a swimmer in difficulties, an offender),
// posts cleaning and repair jobs, opens and closes the homes, gives the
// player's orders, and on the third day lets the cleaner's home go and sacks
// the security guard. Each game hour prints every member's state and the
// states it entered, its script calls, feedback words and newest thought,
// and the player messages of the hour; equal to
// tests/golden/staff_kinds_s1.txt (TDM_UPDATE_GOLDEN=1 rewrites it).
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/TextConversion.h"
#include "guest/Guest.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/MessageHandler.h"
#include "object/Prop.h"
#include "object/TileFlags.h"
#include "object/script/WorldScriptHost.h"
#include "staff/StaffKinds.h"
#include "staff/support/StaffWorld.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/managers/CleaningManager.h"
#include "world/managers/FeedbackManager.h"
#include "world/managers/RepairManager.h"
#include "world/support/WorldDump.h"

namespace tdm::staff {
namespace {

using testing::StaffWorld;
using world::testing::Real;

// A guest whose life the test writes: it never updates itself and only
// takes the change-state messages it is sent.
struct ScriptedGuest : guest::Guest {
    using Guest::Guest;
    // Returns true without doing anything, so the states written by the hour's block stay until
    // that block or a message changes them.
    bool Update() override { return true; }
    bool ReceiveMessage(const object::Message& message) override {
        // The staff act on guests by sending them messages. Just the state change is applied; the
        // others are accepted and dropped.
        if (message.type == object::kChangeState) {
            SetState(static_cast<std::uint32_t>(message.data));
        }
        return true;
    }
};

// Litter, a bin and a swing: props that take any state they are sent.
struct StandInProp : object::Prop {
    using Prop::Prop;
    // Accepting all states lets a cleaner or mechanic move the prop to the state it wants, without
    // a script or definition that would have to know it.
    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t) override { return true; }
    bool OnExitState() override { return true; }
    bool Update() override { return true; }
    bool ReceiveMessage(const object::Message& message) override {
        if (message.type == object::kChangeState) {
            SetState(static_cast<std::uint32_t>(message.data));
        }
        return true;
    }
};

// Makes an object of a test type through the manager, so it gets its id and is found like the
// others. The factory of the class is swapped for one call and put back at once, so later objects
// of that class are made as usual.
template <typename Made>
object::Base* MakeWithFactory(object::Manager& objects, const char* key, std::uint8_t class_id) {
    const object::ObjectFactory previous = object::GetObjectFactory(class_id);
    // The factory takes a lambda without captures; the type to make comes from the template
    // argument instead.
    object::SetObjectFactory(class_id, [](const char* name) -> std::unique_ptr<object::Base> {
        return std::make_unique<Made>(name);
    });
    object::Base* made = objects.Create(key, class_id);
    object::SetObjectFactory(class_id, previous);
    made->SetType(class_id);
    return made;
}

// The feedback words are sets of bits, which are easier to read in the golden file as hex.
std::string Hex(std::uint32_t value) {
    std::ostringstream out;
    out << std::hex << value;
    return out.str();
}

// A label without a counter reads as zero, so the dump prints 0 calls for it instead of failing.
std::uint64_t Calls(const std::string& label) {
    const foundation::Counter* counter = foundation::FindCounter(label);
    return counter != nullptr ? counter->calls.load() : 0;
}

// What the test remembers about a member between hours. It holds the id and not a pointer, because
// the member may be destroyed during the run.
struct Member {
    Member(const char* k, std::uint8_t c, const char* label) : key(k), class_id(c), calls_label(label) {}
    const char* key;
    std::uint8_t class_id;
    const char* calls_label;
    std::int32_t id = -1;
    // The counter's value at the last printed hour. Counters keep growing, so the difference is
    // the hour's share.
    std::uint64_t calls_before = 0;
    std::string entered;  // the states entered this hour
    // The state seen after the last update, against which a change is noticed.
    std::uint32_t last_state = 0;
};

TEST(StaffKindsGoldenTest, ThreeGameDaysOfEachKindOnItsScript) {
    StaffWorld world("s1", 1);
    fakes::FakeStaffSprites sprites;
    // Animation lengths by name, so that tasks which wait for an animation take a known time.
    sprites.lengths = {{"sweep", 2.0f}, {"empty_bin", 2.0f}, {"mop", 3.0f}, {"repair", 3.0f}, {"talk", 4.0f}};
    // Every message is delivered: the scripts run on their own messages.
    object::MessageHandler::SetHooks(nullptr, nullptr);
    world::World& w = world.world();
    object::Manager& objects = world.objects();
    object::Grid& grid = *game::GameContext::Get().grid;
    // Lays a fixed mix of ground over tiles 30 to 59, which hold all the places used below. Tile
    // 30, 30 has sum 60 and is grass, the next one has 61 and is sand, and so on with every fifth
    // along a row.
    for (std::uint32_t row = 30; row < 60; ++row) {
        for (std::uint32_t column = 30; column < 60; ++column) {
            grid.CellAt(column, row).flags = (column + row) % 5 == 0 ? object::tile_flags::kGrassWord
                                                                     : object::tile_flags::kSandWord;
        }
    }
    // The one beach of the test, with bounds that take in the guests and props. Assigning the list
    // replaces whatever areas the scenario had.
    object::GridArea beach;
    beach.tiles = {{40, 40}, {41, 41}};
    beach.x0 = 36;
    beach.y0 = 36;
    beach.x1 = 50;
    beach.y1 = 50;
    grid.beach_areas() = {beach};

    object::WorldScriptHost* host = w.script_host();
    ASSERT_NE(host, nullptr);
    // The scripts have to be known before the members are hired, as each member must have its
    // link0 right after hiring.
    for (const char* name :
         {"BuilderLogic", "CleanerLogic", "LifeGuardLogic", "MechanicLogic", "RepresentiveLogic", "SecurityLogic"}) {
        host->AddObjectScript(name, (std::string("Data\\Script\\Object\\") + name + ".lgc").c_str());
        ASSERT_NE(host->FindObjectScript(name), nullptr) << name;
    }

    // The homes keep their own opening hours: the tower by day, the others always.
    building::Building& bar = world.MakeBuilding("water_cleaner");
    building::Building& hut = world.MakeBuilding("water_cleaner");
    building::Building& tower = world.MakeBuilding("lifeguard_post");
    building::Building& toilet = world.MakeBuilding("toilet");
    // All four homes stand on the same tile, so the walks home end at one known place.
    for (building::Building* building : {&bar, &hut, &tower, &toilet}) {
        const object::WorldPoint at = grid.TileCentrePoint(45, 45);
        building->SetPositionXYZ(at.x, at.y, 0.0f);
    }
    // Places an object at the middle of a tile, so the layout below can be given in columns and
    // rows.
    const auto place = [&](object::Base& object, std::uint32_t column, std::uint32_t row) {
        const object::WorldPoint at = grid.TileCentrePoint(column, row);
        object.SetPosition(at.x, at.y, 0.0f);
    };
    const auto prop = [&](const char* name, std::uint32_t column, std::uint32_t row) {
        object::Base* made = MakeWithFactory<StandInProp>(objects, name, object::kSceneryClass);
        place(*made, column, row);
        return made->id;
    };
    const std::int32_t bin = prop("Bin", 42, 44);
    // Not constant, unlike the bin and the swing: a new piece takes over the id when the old one
    // is gone.
    std::int32_t litter = prop("Litter", 44, 42);
    const std::int32_t swing = prop("swing", 46, 43);

    const object::WorldPoint centre = grid.TileCentrePoint(44, 44);
    std::vector<Member> members = {
        {"builder", kBuilderClass, "objects.builder-call-function"},
        {"cleaner", kCleanerClass, "objects.cleaner-call-function"},
        {"lifeguard", kLifeguardClass, "objects.lifeguard-call-function"},
        {"mechanic", kMechanicClass, "objects.mechanic-call-function"},
        {"rep", kRepClass, "objects.rep-call-function"},
        {"security", kSecurityGuardClass, "objects.security-guard-call-function"},
    };
    for (Member& member : members) {
        // The lifeguard needs the tower, and the cleaner gets a hut of its own so that letting it
        // go concerns no one else's home. The other four share the bar.
        const std::int32_t home = member.class_id == kLifeguardClass ? tower.id
                                  : member.class_id == kCleanerClass ? hut.id
                                                                     : bar.id;
        Staff* made = world.Hire(member.class_id, member.key, centre.x, centre.y, 0.0f, home);
        ASSERT_NE(made, nullptr) << member.key;
        ASSERT_NE(made->link0, nullptr) << member.key;
        member.id = made->id;
    }
    // Looks the member up anew on each use and gives null once it has been destroyed, so callers
    // inside the loop have to check.
    const auto find = [&](const Member& member) { return AsStaff(objects.FindById(member.id)); };

    // The fake guests: two walkers, a swimmer and an offender.
    std::vector<guest::Guest*> guests;
    // The four stand side by side on row 45, in columns 43 to 46, and the hour's block addresses
    // them by index: 0 and 1 walk, 2 swims, 3 offends.
    for (std::uint32_t i = 0; i < 4; ++i) {
        guest::Guest* guest = guest::AsGuest(MakeWithFactory<ScriptedGuest>(objects, "guest_00", object::kGuestClass));
        place(*guest, 43 + i, 45);
        guests.push_back(guest);
    }

    std::string dump;
    world::FeedbackManager& feedback = *w.feedback();
    world::CleaningManager& cleaning = *w.cleaning();
    world::RepairManager& repairs = *w.repair();
    const std::uint64_t staff_calls_label_start = Calls("objects.staff-call-function");
    std::uint64_t staff_calls_before = staff_calls_label_start;
    // The starting values are taken after hiring, so calls and states from the hiring itself don't
    // appear in the first hour.
    for (Member& member : members) {
        member.calls_before = Calls(member.calls_label);
        member.last_state = find(member)->state;
    }
    // No hour has this number, so the first pass sets up the island before the first update.
    std::int32_t last_hour = -1;
    const std::int32_t first_day = w.clock.game_day;
    bool cleaner_let_go = false;
    bool guard_sacked = false;
    while (w.clock.game_day - first_day < 3) {
        // The day and hour are read before the update and name the hour being lived through; the
        // values read after it tell whether that hour has ended.
        const std::int32_t day = w.clock.game_day - first_day;
        const auto hour = static_cast<std::int32_t>(std::trunc(w.clock.day_time));
        if (hour != last_hour) {
            // The island's hour: guests in their states, jobs waiting, and
            // the player's orders now and then.
            guests[0]->SetState(hour % 3 == 0 ? 12 : 30);
            // The different divisors make the guests change out of step: at hour 1 the second is
            // in 12 while the swimmer is in 19, and at hour 2 both are in 13.
            guests[1]->SetState(hour % 2 == 0 ? 13 : 12);
            guests[2]->SetState(hour % 4 == 1 ? 19 : 13);
            // Reset each hour, so a rescue from the hour before doesn't keep the swimmer from
            // needing help again.
            guests[2]->action_state = 0;
            guests[3]->SetState(13);
            // Runs through 0, 1, 2, 3 and starts over, so the guard meets all four values several
            // times a day.
            guests[3]->offence_state = static_cast<std::uint32_t>(hour % 4);
            // Swept litter goes; new litter lies where it was.
            if (objects.FindById(litter) == nullptr || objects.FindById(litter)->state != 0) {
                // The row moves with the hour from 42 to 44, so the cleaner doesn't keep finding
                // its work on one tile.
                litter = prop("Litter", 44, 42 + static_cast<std::uint32_t>(hour % 3));
            }
            // Even hours queue the bin and odd hours the litter. This has to follow the check
            // above, or the job could name a piece that no longer exists.
            cleaning.AddJob(hour % 2 == 0 ? bin : litter);
            if (hour % 3 == 0) {
                cleaning.AddJob(toilet.id);
            }
            if (hour % 2 == 1) {
                // Hours 1, 5, 9 and so on ask for a scenery repair of the swing, hours 3, 7, 11
                // for watering it.
                repairs.AddJob(swing, hour % 4 == 1 ? world::repair_type::kScenery : world::repair_type::kWatering);
            }
            // Hours 3, 11 and 19 break the bar down, on top of the watering job those hours
            // already queue.
            if (hour % 8 == 3) {
                repairs.AddJob(bar.id, world::repair_type::kBreakdown);
            }
            // The player's orders come at hours 1, 7, 13 and 19 and interrupt whatever the
            // member's script is doing.
            if (hour % 6 == 1) {
                for (const Member& member : members) {
                    Staff* staff = find(member);
                    // On the third day a member may have left already, and its order is skipped.
                    if (staff == nullptr) {
                        continue;
                    }
                    switch (member.class_id) {
                        case kCleanerClass:
                            staff->DirectToObject(bin);
                            break;
                        case kLifeguardClass:
                            staff->DirectToObject(guests[2]->id);
                            break;
                        case kMechanicClass:
                            staff->DirectToObject(swing);
                            break;
                        case kRepClass:
                            staff->DirectToObject(guests[0]->id);
                            break;
                        case kSecurityGuardClass:
                            staff->DirectToObject(guests[3]->id);
                            break;
                        default:
                            // The builder is the one kind here without its own case; it is sent to
                            // a point and not to an object.
                            staff->DirectToPoint(centre.x + 10.0f, centre.y);
                            break;
                    }
                }
            }
            if (day == 2 && hour == 10 && !cleaner_let_go) {
                if (Staff* cleaner = find(members[1]); cleaner != nullptr) {
                    // Sent in the name of the hut, the cleaner's home, and posted to the world's
                    // messages, so the cleaner gets it in the normal course of the run and not
                    // inside this block.
                    object::Message let_go;
                    let_go.sender = hut.id;
                    let_go.receiver = cleaner->id;
                    let_go.type = 44;
                    w.messages()->Post(let_go);
                }
                // Set even if the cleaner is already gone: the flag says that the hour was
                // reached, which the end of the test checks, and not that the message was taken.
                cleaner_let_go = true;
            }
            if (day == 2 && hour == 14 && !guard_sacked) {
                if (Staff* guard = find(members[5]); guard != nullptr) {
                    // The call starts the sacking; the lines that follow in the dump show how the
                    // guard reacts and when it leaves.
                    guard->Sack();
                }
                guard_sacked = true;
            }
            // Closes the block until the hour changes, since many updates fall within one game
            // hour.
            last_hour = hour;
        }

        // The one step that moves the clock, the scripts and the messages; the rest of the loop
        // prepares it or looks at its result.
        w.Update();

        for (Member& member : members) {
            const Staff* staff = find(member);
            // The state is sampled once per update, so if a member passes through two states in
            // one update just the second is recorded, and leaving and coming back within it isn't
            // seen at all.
            if (staff != nullptr && staff->state != member.last_state) {
                member.entered += " " + std::to_string(staff->state);
                member.last_state = staff->state;
            }
        }
        const auto now_hour = static_cast<std::int32_t>(std::trunc(w.clock.day_time));
        // The day is compared as well as the hour, so an update that lands on the same hour of
        // another day still ends this one.
        if (now_hour == hour && w.clock.game_day - first_day == day) {
            continue;
        }
        // The hour is over.
        dump += "day " + std::to_string(day) + " hour " + std::to_string(hour) + " open " +
                std::to_string(int{bar.IsOpen()}) + std::to_string(int{hut.IsOpen()}) +
                std::to_string(int{tower.IsOpen()}) + std::to_string(int{toilet.IsOpen()}) + " staff calls " +
                std::to_string(Calls("objects.staff-call-function") - staff_calls_before) + "\n";
        // Taken again here so that the next hour's line starts from zero.
        staff_calls_before = Calls("objects.staff-call-function");
        for (Member& member : members) {
            Staff* staff = find(member);
            std::ostringstream line;
            line << " " << member.key;
            // A destroyed member keeps its line, marked as gone, so the hour it left can be read
            // from the golden file.
            if (staff == nullptr) {
                line << " gone\n";
                dump += line.str();
                continue;
            }
            // The kinds keep their feedback words in their own fields; this gives pointers to the
            // three, so one line of printing serves all of them. They are read at once and not
            // kept.
            const FeedbackWords words = staff->Feedback();
            const std::uint64_t calls = Calls(member.calls_label);
            line << " state " << staff->state << " entered" << member.entered << " calls "
                 << calls - member.calls_before << " words " << Hex(*words.current) << '/' << Hex(*words.status) << '/'
                 << Hex(*words.required) << " cant " << int{staff->cant_do_job} << " happy "
                 << Real(staff->happiness) << " thought \""
                 << (staff->feedback_messages > 0 ? foundation::WideToUtf8(std::u16string(staff->thoughts[0].data()))
                                                  : std::string())
                 << "\"\n";
            // The count and the list of states start afresh for the next hour. last_state stays,
            // since a state held across the hour was not entered again.
            member.calls_before = calls;
            member.entered.clear();
            dump += line.str();
        }
        // Both lists are printed, the history first, because a message may still be waiting when
        // the hour ends.
        for (const auto& entry : feedback.history) {
            dump += " told " + entry.message.key + " about " + std::to_string(entry.object) + "\n";
        }
        for (const auto& entry : feedback.pending) {
            dump += " told " + entry.message.key + " about " + std::to_string(entry.object) + "\n";
        }
        // Emptied after printing, so each message appears under the hour it was told in and not
        // again under the next.
        feedback.history.clear();
        feedback.pending.clear();
    }
    // These guard the test itself: if the clock skipped hour 10 or 14 of the third day, the event
    // would be missing and a rewritten golden file would hide it.
    EXPECT_TRUE(cleaner_let_go);
    EXPECT_TRUE(guard_sacked);
    const std::string golden = std::string(TDM_GOLDEN_DIR) + "/staff_kinds_s1.txt";
    // As the file is rewritten before the comparison, an updating run can fail on the two checks
    // above but not on the text.
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        test::WriteFileBytes(golden, dump);
    }
    EXPECT_EQ(dump, test::ReadFileBytes(golden));
}

}  // namespace
}  // namespace tdm::staff
