// The tables: construction from the definition, the points turned by the
// rotation, the turn of the chair sprites, the waiter's creation, the report
// to the building, the script variable and its fatal errors, the traces of
// guests and waiters with every message the table posts, the drawing, and
// the building's calls into its tables (the waiter on closing, the seated
// guest that holds up a demolition, the boarding of the vehicle of a
// table's index).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "building/Building.h"
#include "building/BuildingServices.h"
#include "building/Table.h"
#include "building/fakes/BuildingTestWorld.h"
#include "building/fakes/FakeBuildingServices.h"
#include "building/fakes/TableFakes.h"
#include "building/StartupDrivers.h"
#include "foundation/Counter.h"
#include "object/FatalExpectations.h"
#include "object/ScriptStrings.h"

namespace tdm::building {
namespace {

using fakes::kBench;
using fakes::kFishingSeats;
using fakes::kRestaurantTable;

constexpr float kTableX = 100.0f;
constexpr float kTableY = 200.0f;

class TableTest : public ::testing::Test {
public:
    TableTest() {
        fakes::AddTableDefinitions(*world_.params);
        InstallTableClass();
        building_ = &world_.Make("bar");
        building_->open_status = kOpen;
        names_[building_->id] = "B";
    }

    Furniture& MakeTable(std::int32_t table, std::int32_t rotation = 0) {
        Furniture& furniture =
            world_.objects.Create<Furniture>(kTableClass, world_.params->tables[static_cast<std::size_t>(table)].key.c_str());
        furniture.AttachToBuilding(building_->id);
        furniture.SetPositionXYZ(kTableX, kTableY, 0.0f);
        furniture.SetOrientation(rotation);
        names_[furniture.id] = "T";
        fakes::BuildingTestWorld::TakePosted();
        return furniture;
    }
    std::int32_t Guest(const char* name) {
        object::Base& guest = world_.MakeObject(3, "guest");
        guest.sprite = world_.objects.sprite_bank.NewInstance("guest_spr");
        names_[guest.id] = name;
        return guest.id;
    }
    std::int32_t Waiter() {
        object::Base& waiter = world_.MakeObject(19, "waiter");
        waiter.sprite = world_.objects.sprite_bank.NewInstance("waiter_spr");
        names_[waiter.id] = "W";
        return waiter.id;
    }
    object::Base& Object(std::int32_t id) { return *world_.objects.manager->FindById(id); }

    std::string Name(std::int32_t id) const {
        const auto found = names_.find(id);
        return found != names_.end() ? found->second : std::to_string(id);
    }
    // A posted message: "<type> <from>><to>" and its fields; the animation
    // of a 60 by name, the point of a 10 as (x,y).
    std::string Format(const fakes::PostedMessage& posted) const {
        const object::Message& m = posted.message;
        std::string text = std::to_string(m.type) + " " + Name(m.sender) + ">" + Name(m.receiver);
        if (m.type == 60) {
            text += " " + std::string(object::ResolveScriptText(static_cast<std::uint32_t>(m.data)));
        } else if (m.type == 10) {
            text += " (" + std::to_string(m.flags) + "," + std::to_string(m.data) + ")";
        } else if (m.type == 78 || m.type == 36) {
            text += " " + Name(m.data);
        } else if (m.data != 0) {
            text += " d" + std::to_string(m.data);
        }
        if (m.flags != 0 && m.type != 10) {
            text += " f" + std::to_string(m.flags);
        }
        if (m.extra != 0) {
            text += " x" + std::to_string(m.extra);
        }
        if (posted.delay >= 0.0f) {
            text += " +" + std::to_string(static_cast<int>(posted.delay));
        }
        return text;
    }
    std::vector<std::string> Posted() const {
        std::vector<std::string> lines;
        for (const fakes::PostedMessage& posted : fakes::BuildingTestWorld::TakePosted()) {
            lines.push_back(Format(posted));
        }
        return lines;
    }
    static void Send(Furniture& table, std::int32_t type, std::int32_t sender) {
        object::Message message;
        message.sender = sender;
        message.receiver = table.id;
        message.type = type;
        table.ReceiveMessage(message);
    }

    fakes::BuildingTestWorld world_;
    fakes::TableServicesScope services_;
    Building* building_ = nullptr;
    std::map<std::int32_t, std::string> names_;
};

TEST_F(TableTest, ConstructionFollowsTheDefinition) {
    services_.bank.four_directions = {"bench_chair"};
    struct Case {
        std::int32_t table;
        std::size_t chair_sprites;
        std::size_t plates;
        std::vector<std::int32_t> chair_facings;
    };
    const Case cases[] = {
        {kRestaurantTable, 2, 2, {2, 6}},  // eight directions: the chair's own
        {kFishingSeats, 0, 0, {}},         // "NONE": no chair sprites
        {kBench, 2, 0, {0, 2}},            // four directions: halved
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const Furniture& table = MakeTable(c.table);
        const content::TableDefinition& def = world_.params->tables[static_cast<std::size_t>(c.table)];
        ASSERT_EQ(table.chairs.size(), def.chair_directions.size());
        for (std::size_t i = 0; i < table.chairs.size(); ++i) {
            EXPECT_EQ(table.chairs[i].dir, def.chair_directions[i]);
            EXPECT_EQ(table.chairs[i].occupier, -1);
        }
        ASSERT_EQ(table.chair_sprites.size(), c.chair_sprites);
        EXPECT_EQ(table.plate_sprites.size(), c.plates);
        for (std::size_t i = 0; i < c.chair_facings.size(); ++i) {
            EXPECT_EQ(table.chair_sprites[i]->FacingDirection(), c.chair_facings[i]);
        }
        EXPECT_EQ(table.serve_table, def.serve_table);
        EXPECT_EQ(table.waiter_serving, -1);
        EXPECT_TRUE(table.waiter_ready);
        EXPECT_FALSE(table.draw_waiter);
    }
    // The plates of a waiter's table play their static frame, looping.
    const Furniture& restaurant = MakeTable(kRestaurantTable);
    const auto& plate = static_cast<const object::fakes::FakeSpriteInstance&>(*restaurant.plate_sprites[0]);
    ASSERT_EQ(plate.played.size(), 1u);
    EXPECT_EQ(plate.played[0].name, "d_Static_plate");
    EXPECT_EQ(plate.play_mode, 0);
}

TEST_F(TableTest, PointsTurnWithTheRotationAndTheFishingTripStandsByItsBuilding) {
    struct Case {
        std::int32_t table;
        std::int32_t rotation;
        bool has_point;
        float x, y;
    };
    const float bx = building_->pos.x;
    const float by = building_->pos.y;
    const Case cases[] = {
        {kRestaurantTable, 0, true, kTableX + 3.0f, kTableY + 7.0f},
        {kRestaurantTable, 1, true, kTableX + 7.0f, kTableY - 3.0f},
        {kRestaurantTable, 2, true, kTableX - 3.0f, kTableY - 7.0f},
        {kRestaurantTable, 3, true, kTableX - 7.0f, kTableY + 3.0f},
        {kRestaurantTable, 4, false, 0.0f, 0.0f},
        {kFishingSeats, 0, true, bx + 263.0f, by - 408.0f},
        {kFishingSeats, 1, true, bx - 148.0f, by - 522.0f},
        {kFishingSeats, 2, true, bx - 107.0f, by - 265.0f},
        {kFishingSeats, 3, true, bx - 5.0f, by - 154.0f},
        {kFishingSeats, 5, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.table) + " rotation " + std::to_string(c.rotation));
        const Furniture& table = MakeTable(c.table, c.rotation);
        const auto point = table.TablePoint(3.0f, 7.0f);
        ASSERT_EQ(point.has_value(), c.has_point);
        if (c.has_point) {
            EXPECT_FLOAT_EQ(point->x, c.x);
            EXPECT_FLOAT_EQ(point->y, c.y);
        }
    }
}

TEST_F(TableTest, OrientationTurnsTheChairAndPlateSprites) {
    services_.bank.four_directions = {"bench_chair"};
    struct Case {
        std::int32_t table;
        std::int32_t rotation;
        std::vector<std::int32_t> chairs;  // directions after the turn
        std::vector<std::int32_t> plates;
    };
    const Case cases[] = {
        {kRestaurantTable, 0, {2, 6}, {2, 6}},
        {kRestaurantTable, 1, {0, 4}, {0, 4}},  // 8 - 2 frames
        {kRestaurantTable, 3, {4, 0}, {4, 0}},  // 8 - 6 frames
        {kBench, 1, {3, 1}, {}},                // (d - 1 + 4) mod 4 from 0 and 2
        {kBench, 2, {2, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.table) + " rotation " + std::to_string(c.rotation));
        const Furniture& table = MakeTable(c.table, c.rotation);
        EXPECT_EQ(table.rotation, c.rotation);
        for (std::size_t i = 0; i < c.chairs.size(); ++i) {
            EXPECT_EQ(table.chair_sprites[i]->FacingDirection(), c.chairs[i]) << i;
        }
        for (std::size_t i = 0; i < c.plates.size(); ++i) {
            EXPECT_EQ(table.plate_sprites[i]->FacingDirection(), c.plates[i]) << i;
        }
    }
}

TEST_F(TableTest, AWaiterIsRequestedAtTheBuildingAndTheTableReportsItself) {
    Furniture& restaurant = MakeTable(kRestaurantTable);
    world_.clock.creations.clear();
    restaurant.AttachToBuilding(building_->id);
    ASSERT_EQ(world_.clock.creations.size(), 1u);
    ASSERT_EQ(world_.clock.creations[0].class_id, 19);
    const auto waiter = world_.clock.creations[0].As<world::StaffCreation>();
    EXPECT_STREQ(waiter.key, "waiter_man");
    const object::WorldPoint home = building_->GetWalkPoint(building_->WalkPointCount() - 1);
    EXPECT_FLOAT_EQ(waiter.x, home.x);
    EXPECT_FLOAT_EQ(waiter.y, home.y);
    EXPECT_EQ(waiter.home_building, restaurant.id);

    Furniture& bench = MakeTable(kBench);
    world_.clock.creations.clear();
    bench.AttachToBuilding(building_->id);
    EXPECT_TRUE(world_.clock.creations.empty());

    EXPECT_TRUE(bench.HasState(0) && bench.HasState(1) && !bench.HasState(2));
    bench.OnEnterState(1);
    EXPECT_EQ(Posted(), (std::vector<std::string>{"80 T>B", "3 T>T"}));
    bench.OnEnterState(0);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(TableTest, TheTestVariableIsTheOnlyScriptVariable) {
    Furniture& table = MakeTable(kBench);
    char16_t text[32] = {};
    table.GetVariableText("TABLE_TEST_VAR", text);
    EXPECT_EQ(std::u16string(text), u"0");
    const std::int32_t value = -1234;
    table.SetVariable("TABLE_TEST_VAR", &value);
    table.GetVariableText("TABLE_TEST_VAR", text);
    EXPECT_EQ(std::u16string(text), u"-1234");

    object::testing::FatalLog log;
    log.ExpectFatal([&] { table.GetVariableText("TABLE_COLOUR", text); },
                    "A script read unrecognized furniture variable \"TABLE_COLOUR\"");
    log.ExpectFatal([&] { table.SetVariable("table_test_var", &value); },
                    "A script set unrecognized furniture variable \"table_test_var\"");
}

// One table of traces: each step seats a guest, sets a guest's table phase
// or delivers a message to the table, and lists what the table posts.
struct Step {
    enum Kind { kSeat, kPhase, kMessage };
    Kind kind;
    std::string who;   // "G1" ... or "W"
    std::int32_t value = 0;  // the phase, the message code; a seat's expected answer (1/0)
    std::vector<std::string> posted;
};

struct Trace {
    const char* name;
    std::int32_t table;
    std::vector<Step> steps;
};

std::vector<Trace> Traces() {
    using S = Step;
    return {
        {"a third guest at a two-chair table", kRestaurantTable,
         {
             {S::kSeat, "G1", 1, {"3 T>G1 d46 x46"}},
             {S::kSeat, "G2", 1, {"3 T>G2 d46 x46"}},
             {S::kSeat, "G3", 0, {}},
         }},
        {"a serve table's double 57", kFishingSeats,
         {
             {S::kSeat, "G1", 1, {"3 T>G1 d46 x46"}},
             {S::kMessage, "G1", 100, {"10 T>G1 (FISH) x46"}},
             {S::kMessage, "G1", 100, {"78 T>B G1"}},
             // Back from the boat.
             {S::kSeat, "G1", 1, {"3 T>G1 d46 x46", "57 T>G1 x46", "57 T>G1 x46"}},
             {S::kMessage, "G1", 57, {}},
             {S::kMessage, "G1", 57, {"60 T>G1 WalkAnimation x46", "100 G1>T x46"}},
             {S::kMessage, "G1", 100, {"3 T>G1 d28 x46"}},  // no 50 from a serve table
         }},
        {"a waiter serving two chairs in turn", kRestaurantTable,
         {
             {S::kMessage, "W", 30, {}},
             {S::kSeat, "G1", 1, {"3 T>G1 d46 x46"}},
             {S::kSeat, "G2", 1, {"3 T>G2 d46 x46"}},
             {S::kMessage, "G1", 100, {"10 T>G1 (60,200) x46"}},
             {S::kMessage, "G1", 100, {"10 T>G1 (80,210) x46"}},
             {S::kMessage, "G1", 100, {"60 T>G1 sit x46"}},
             {S::kMessage, "G2", 100, {"10 T>G2 (100,170) x46"}},
             {S::kMessage, "G2", 100, {"60 T>G2 sit x46"}},
             {S::kMessage, "G1", 57, {"60 T>G1 g_call x46", "10 T>W (60,200)"}},
             {S::kMessage, "G2", 57, {"60 T>G2 g_wait x46"}},
             {S::kMessage, "W", 22, {"10 T>W (105,205)"}},
             {S::kMessage, "W", 22, {"60 T>W w_serve"}},
             {S::kMessage, "W", 83, {"10 T>W (105,205)", "56 T>G1 x46 +20"}},
             {S::kMessage, "W", 22, {"10 T>W (60,200)"}},
             {S::kMessage, "W", 22, {"10 T>W (100,170)"}},  // straight on to the second chair
             {S::kMessage, "W", 22, {"60 T>W w_serve"}},
             {S::kMessage, "W", 83, {"10 T>W (95,205)", "56 T>G2 x46 +20"}},
             {S::kMessage, "W", 22, {"10 T>W (HOME)"}},
             {S::kMessage, "W", 22, {"60 T>W d_stand_snooty f1"}},
             {S::kPhase, "G1", 2, {}},
             {S::kMessage, "G1", 57, {"60 T>G1 stand_up x46"}},
             {S::kPhase, "G1", 3, {}},
             {S::kMessage, "G1", 57, {"60 T>G1 WalkAnimation x46", "100 G1>T x46"}},
             {S::kMessage, "G1", 100, {"10 T>G1 (60,200) x46"}},
             {S::kMessage, "G1", 100, {"50 T>B", "3 T>G1 d28 x46"}},
         }},
        {"a meal without a waiter", kBench,
         {
             {S::kSeat, "G1", 1, {"3 T>G1 d46 x46"}},
             {S::kMessage, "G1", 100, {"10 T>G1 (100,220) x46"}},
             {S::kMessage, "G1", 100, {"56 T>G1 x46 +30", "60 T>G1 sit x46"}},
             {S::kMessage, "G1", 57, {"60 T>G1 rest x46"}},
             {S::kPhase, "G1", 4, {}},
             {S::kMessage, "G1", 57, {}},
         }},
    };
}

TEST_F(TableTest, TracesOfGuestsAndWaiters) {
    for (const Trace& trace : Traces()) {
        SCOPED_TRACE(trace.name);
        Furniture& table = MakeTable(trace.table);
        std::map<std::string, std::int32_t> ids;
        const auto id_of = [&](const std::string& who) {
            if (ids.count(who) == 0) {
                ids[who] = who == "W" ? Waiter() : Guest(who.c_str());
            }
            return ids[who];
        };
        const std::string fish = std::to_string(static_cast<int>(building_->pos.x + 263.0f)) + "," +
                                 std::to_string(static_cast<int>(building_->pos.y - 408.0f));
        const object::WorldPoint home = building_->GetWalkPoint(building_->WalkPointCount() - 1);
        const std::string home_text = std::to_string(static_cast<int>(home.x)) + "," +
                                      std::to_string(static_cast<int>(home.y));
        for (std::size_t i = 0; i < trace.steps.size(); ++i) {
            const Step& step = trace.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            const std::int32_t who = id_of(step.who);
            switch (step.kind) {
            case Step::kSeat: EXPECT_EQ(table.SeatGuest(who), step.value == 1); break;
            case Step::kPhase: services_.guests.phases[who] = step.value; break;
            case Step::kMessage: Send(table, step.value, who); break;
            }
            std::vector<std::string> expected;
            for (std::string line : step.posted) {
                if (const auto at = line.find("FISH"); at != std::string::npos) {
                    line.replace(at, 4, fish);
                }
                if (const auto at = line.find("HOME"); at != std::string::npos) {
                    line.replace(at, 4, home_text);
                }
                expected.push_back(line);
            }
            EXPECT_EQ(Posted(), expected);
        }
    }
}

TEST_F(TableTest, ServingMovesTheWaiterAndThePlates) {
    Furniture& table = MakeTable(kRestaurantTable);
    const std::int32_t waiter = Waiter();
    const std::int32_t guest = Guest("G1");
    Send(table, 30, waiter);
    table.SeatGuest(guest);
    for (int i = 0; i < 3; ++i) {
        Send(table, 100, guest);
    }
    EXPECT_TRUE(table.chairs[0].seated && table.chairs[0].waiting_for_waiter);
    EXPECT_FLOAT_EQ(Object(guest).pos.x, kTableX + 8.0f);  // at the chair
    Send(table, 57, guest);
    Send(table, 22, waiter);
    Send(table, 22, waiter);
    // Serving: the table draws the waiter, which stands hidden at the table.
    EXPECT_TRUE(table.draw_waiter);
    EXPECT_FALSE(Object(waiter).visible);
    EXPECT_FLOAT_EQ(Object(waiter).pos.x, kTableX);
    EXPECT_FALSE(table.plate_draw[0]);
    Send(table, 83, waiter);
    EXPECT_FALSE(table.draw_waiter);
    EXPECT_TRUE(Object(waiter).visible);
    EXPECT_FLOAT_EQ(Object(waiter).pos.x, kTableX + 5.0f);  // its serve point
    EXPECT_TRUE(table.plate_draw[0]);
    EXPECT_FALSE(table.chairs[0].waiting_for_waiter);
    // Standing up clears the plate.
    services_.guests.phases[guest] = 2;
    Send(table, 57, guest);
    EXPECT_FALSE(table.plate_draw[0]);
    // The chair sat down, ate and stood up; the waiter walked.
    const auto& chair = static_cast<const object::fakes::FakeSpriteInstance&>(*table.chair_sprites[0]);
    std::vector<std::string> chair_plays;
    for (const auto& play : chair.played) {
        chair_plays.push_back(play.name);
    }
    EXPECT_EQ(chair_plays, (std::vector<std::string>{"chair_stand_sit", "chair_eat", "chair_sit_stand"}));
    EXPECT_EQ(chair.play_mode, 2);  // once forwards
    const auto& walker = static_cast<const object::fakes::FakeSpriteInstance&>(*Object(waiter).sprite);
    ASSERT_FALSE(walker.played.empty());
    EXPECT_EQ(walker.played.back().name, "w_walk");
    EXPECT_EQ(walker.play_mode, 0);  // looping
    EXPECT_EQ(table.guests_added, 1);
    EXPECT_EQ(table.guests_removed, 0);
}

TEST_F(TableTest, DrawingPlacesTheSeatedGuests) {
    struct Case {
        std::int32_t table;
        std::vector<std::string> draws;
    };
    // Chair by chair: its sprite, its plate, its seated guest.
    const Case cases[] = {
        {kRestaurantTable,
         {"dinner_table_spr world 102,197", "dinner_chair world 100,200",
          "guest_spr screen 108,200 depth 1197 tint TONE", "dinner_chair world 100,200"}},
        // "NONE": no table sprite; the seated guest at its own position.
        {kBench, {"bench_chair world 100,200", "guest_spr world 104,200 tint TONE", "bench_chair world 100,200"}},
        // A serve table draws its table sprite only ("NONE" here: nothing).
        {kFishingSeats, {}},
        // The jacuzzi's bubbles and its shower stand at the building (at 10, 10 of the test grid).
        {fakes::kJacuzzi, {"Jacuzzi_bubble world BUBBLES", "Beach_shower_water world SHOWER",
                           "guest_spr screen 100,220 depth DEPTH tint TONE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Furniture& table = MakeTable(c.table);
        const std::int32_t guest = Guest("G1");
        table.SeatGuest(guest);
        for (int i = 0; i < 3; ++i) {
            Send(table, 100, guest);
        }
        const std::string tone = std::to_string(static_cast<int>(0.25f * static_cast<float>(guest % 4) * 100.0f)) +
                                 " " + (guest % 2 == 0 ? "50" : "0");
        services_.sprites.draws.clear();
        EXPECT_TRUE(table.Draw());
        std::vector<std::string> expected;
        const object::WorldPoint b = building_->pos;
        const std::map<std::string, std::string> words = {
            {"TONE", tone},
            {"BUBBLES", std::to_string(static_cast<int>(b.x + 3.0f)) + "," + std::to_string(static_cast<int>(b.y - 6.0f))},
            {"SHOWER", std::to_string(static_cast<int>(b.x)) + "," + std::to_string(static_cast<int>(b.y))},
            {"DEPTH", std::to_string(static_cast<int>(b.y - 6.0f) + 1000)}};
        for (std::string line : c.draws) {
            for (const auto& [word, text] : words) {
                if (const auto at = line.find(word); at != std::string::npos) {
                    line.replace(at, word.size(), text);
                }
            }
            expected.push_back(line);
        }
        EXPECT_EQ(services_.sprites.draws, expected);
    }
}

// The self-test drive on "objects.table-draw.calls" draws every table of
// the object manager the given number of times.
TEST_F(TableTest, TheDrawDriveDrawsEveryTableTheGivenNumberOfTimes) {
    ASSERT_TRUE(InstallTableDrawDrive());
    MakeTable(kRestaurantTable);
    MakeTable(kBench);
    const foundation::Counter* draws = foundation::FindCounter("objects.table-draw");
    ASSERT_NE(draws, nullptr);
    const std::uint64_t before = draws->calls.load();
    services_.sprites.draws.clear();
    EXPECT_TRUE(foundation::HandleCallCommand("call-drive", std::vector<std::string>{"objects.table-draw.calls", "3"}));
    EXPECT_EQ(draws->calls.load() - before, 6u);
    // Per pass: the restaurant table's sprite and chairs, then the bench's chairs.
    EXPECT_EQ(services_.sprites.draws.size() % 3, 0u);
    EXPECT_FALSE(services_.sprites.draws.empty());
}

TEST_F(TableTest, TheServingWaiterAndTheServedPlateAreDrawn) {
    Furniture& table = MakeTable(kRestaurantTable);
    const std::int32_t waiter = Waiter();
    const std::int32_t guest = Guest("G1");
    Send(table, 30, waiter);
    table.SeatGuest(guest);
    for (int i = 0; i < 3; ++i) {
        Send(table, 100, guest);
    }
    Send(table, 57, guest);
    Send(table, 22, waiter);
    Send(table, 22, waiter);
    services_.sprites.draws.clear();
    table.Draw();
    ASSERT_GE(services_.sprites.draws.size(), 2u);
    EXPECT_EQ(services_.sprites.draws[1], "waiter_spr screen 100,200 depth 1325");  // the table's depth + 128
    Send(table, 83, waiter);
    services_.sprites.draws.clear();
    table.Draw();
    EXPECT_EQ(std::count(services_.sprites.draws.begin(), services_.sprites.draws.end(), "Waiter world 100,200"), 1);
}

TEST_F(TableTest, TheDestructorHidesItsWaiterOnlyWhileItExists) {
    Furniture& table = MakeTable(kRestaurantTable);
    const std::int32_t waiter = Waiter();
    Send(table, 30, waiter);
    const std::int32_t table_id = table.id;
    world_.objects.manager->DestroyObject(table_id);
    EXPECT_FALSE(Object(waiter).visible);
    EXPECT_TRUE(Object(waiter).waiting_for_death);

    // A waiter freed first (the world's teardown) is skipped.
    Furniture& second = MakeTable(kRestaurantTable);
    const std::int32_t gone = Waiter();
    Send(second, 30, gone);
    world_.objects.manager->DestroyObject(gone);
    world_.objects.manager->DestroyObject(second.id);
    EXPECT_EQ(world_.objects.manager->FindById(gone), nullptr);
}

// The building's calls into its tables.
TEST_F(TableTest, ClosingHidesTheWaitersAndOpeningShowsThem) {
    Furniture& restaurant = MakeTable(kRestaurantTable);
    Furniture& bench = MakeTable(kBench);
    const std::int32_t waiter = Waiter();
    Send(restaurant, 30, waiter);
    building_->tables[0] = restaurant.id;
    building_->tables[1] = bench.id;
    building_->table_count = 2;
    building_->HideStaffAndEvents();
    EXPECT_FALSE(Object(waiter).visible);
    building_->ShowStaffAndEvents();
    EXPECT_TRUE(Object(waiter).visible);
    // A waiter serving at its table is the table's to draw: showing leaves it hidden.
    const std::int32_t guest = Guest("G1");
    restaurant.SeatGuest(guest);
    for (int i = 0; i < 3; ++i) {
        Send(restaurant, 100, guest);
    }
    Send(restaurant, 57, guest);
    Send(restaurant, 22, waiter);
    Send(restaurant, 22, waiter);
    ASSERT_TRUE(restaurant.draw_waiter);
    building_->ShowStaffAndEvents();
    EXPECT_FALSE(Object(waiter).visible);
}

TEST_F(TableTest, ADemolitionWaitsForTheSeatedGuests) {
    fakes::ConstructionScope construction;
    Furniture& table = MakeTable(kBench);
    building_->tables[0] = table.id;
    building_->table_count = 1;
    const std::int32_t guest = Guest("G1");
    ASSERT_TRUE(table.SeatGuest(guest));
    EXPECT_TRUE(building_->InUse());
    EXPECT_EQ(building_->DemolitionStep(), demolition::kWait);
    EXPECT_FALSE(table.waiting_for_death);
    // The guest walks back and leaves its chair.
    services_.guests.phases[guest] = 3;
    Send(table, 100, guest);
    Send(table, 100, guest);
    EXPECT_FALSE(table.AnyChairTaken());
    EXPECT_EQ(building_->DemolitionStep(), demolition::kWait | demolition::kStart);
    EXPECT_TRUE(table.waiting_for_death);
}

TEST_F(TableTest, TheBuildingSeatsAndBoardsThroughItsTables) {
    Furniture& seats = MakeTable(kFishingSeats);
    Furniture& bench = MakeTable(kBench);
    building_->tables[0] = seats.id;
    building_->tables[1] = bench.id;
    building_->table_count = 2;
    const std::int32_t boat = world_.MakeObject(4, "boat").id;
    names_[boat] = "V";
    building_->vehicles[0] = boat;
    building_->vehicle_count = 1;
    const std::int32_t guest = Guest("G1");
    const auto send = [&](std::int32_t type, std::int32_t sender, std::int32_t data) {
        object::Message message;
        message.sender = sender;
        message.receiver = building_->id;
        message.type = type;
        message.data = data;
        return building_->ReceiveMessage(message);
    };
    // Served by the boat: the seat of the boat's index.
    send(30, guest, boat);
    EXPECT_EQ(seats.chairs[0].occupier, guest);
    // The seat hands the guest on to the boat.
    Posted();
    EXPECT_TRUE(send(78, seats.id, guest));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"3 B>G1 d15", "36 B>V G1"}));
    // The bench has no boat of its index: the guest is told to board, no vehicle is.
    EXPECT_FALSE(send(78, bench.id, guest));
    EXPECT_EQ(Posted(), (std::vector<std::string>{"3 B>G1 d15"}));
    // Back from the boat: the seat sends the guest on its way back.
    send(52, guest, boat);
    EXPECT_EQ(services_.guests.phases[guest], 2);
    EXPECT_EQ(Posted(), (std::vector<std::string>{"3 T>G1 d46 x46", "57 T>G1 x46", "57 T>G1 x46"}));
}

}  // namespace
}  // namespace tdm::building
