// Gameplay commands checked and applied on the imported fixture pack's s1:
// the rejections with their one message each, in the order of their checks,
// each leaving the world as it was; the applied kinds and what they change;
// the footprint tests on tiles written for the case; the cash at, below and
// above a price, also over two commands of one frame; and the queue's log
// lines of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "building/Scenery.h"
#include "content/tuning/FeedbackVocabulary.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffKinds.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "context/commands/CommandText.h"
#include "game/ApplyCommand.h"
#include "game/Game.h"
#include "game/GameCommands.h"
#include "game/GameTestSupport.h"
#include "game/WorldTestState.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "ui/placement/FootprintTests.h"
#include "ui/placement/PlacementOperations.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "support/TestSupport.h"
#include "world/support/WorldDump.h"

namespace tdm::game {
namespace {

namespace c = commands;

// NaN compares false with both ends of a range, so a check written as "below the minimum or above
// the maximum" would let it through. The cases use it to hold the checks to refusing it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

CommandObjectId Id(std::int32_t id) { return CommandObjectId::FromObject(id); }

// Changes ASCII letters only, whatever the locale: 'a' is 97 and 'A' is 65, hence the 32. Digits
// and underscores stay, so "bar1" becomes "BAR1". The tests use it to show that catalogue keys
// match in other letter case.
std::string Upper(std::string text) {
    for (char& ch : text) {
        ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    }
    return text;
}

// On the pack with the commands' cases: staff homes, a menuless building and
// a lifeguard post beside the imported catalogue.
class GameplayCommandsTest : public test::RecordedGameTest {
protected:
    GameplayCommandsTest() : RecordedGameTest("commands") {}

    // The order matters: the base class creates the game, the entry builds the world, and only
    // then can the queue be brought to its switch frame. Each test therefore starts with a world
    // at tick 0 that has not been played.
    void SetUp() override {
        RecordedGameTest::SetUp();
        world_ = test::EnterInGame(*game_).GetWorld();
        ASSERT_NE(world_, nullptr);
        // The switch frame of the entry: the queue is out of any world, and
        // the next playing frame enters this one at tick 0.
        ApplyQueuedCommands(*game_, true);
        // Keeps the flags of the whole map as they were before the test touched anything. They go
        // in column by column, so a cell sits at column * height + row; DumpWorld gets the vector
        // with each fingerprint.
        for (std::uint32_t column = 0; column < world_->grid()->width(); ++column) {
            for (std::uint32_t row = 0; row < world_->grid()->height(); ++row) {
                pristine_.push_back(world_->grid()->CellAt(column, row).flags);
            }
        }
    }

    // Everything a command may change: the world dump, the day's figures,
    // the speed and every object's debug flag.
    std::string Fingerprint() const {
        // Taken before and after a command and compared as text, so a difference shows in the
        // failure message as the line that changed. A value that a new command may alter has to be
        // printed here, or a rejected command could change it unnoticed.
        std::ostringstream out;
        out << world::testing::DumpWorld(*world_, pristine_, {});
        const world::Finances& f = world_->finances;
        out << "finances " << f.costs_today << " " << f.construction_cost_today << " " << f.scenery_cost_today << " "
            << f.demolition_income_today << " built " << world_->statistics.buildings_constructed << " speed "
            << world_->clock.speed_level << "\n";
        // The flags come from the manager's others() list, which holds scenery and staff among its
        // objects; buildings and guests have lists of their own.
        for (const object::Base* object : world_->objects()->others()) {
            out << object->id << " break " << object->debug_break << "\n";
        }
        return out.str();
    }

    // A live building of the catalogue key, made by the world's creation
    // message at tile (x, y).
    building::Building& MakeBuilding(const char* key, std::int32_t x = 30, std::int32_t y = 30, bool finish = true) {
        // Goes the way the world itself creates things: the payload names the key and tile, and
        // the message, sent from the world to the world, names the class. No command is involved,
        // so neither the checks nor the price apply, and a test can put up buildings the scenario
        // would not allow.
        world::BuildingCreation creation;
        world::CopyCreationText(creation.key, sizeof creation.key, key);
        creation.column = x;
        creation.row = y;
        object::Message message;
        message.sender = object::kWorldId;
        message.receiver = object::kWorldId;
        message.data = object::kBuildingClass;
        world_->PostPlaceCommand(message, &creation);
        // The creation returns no pointer, so the new building is looked up afterwards. Other
        // buildings may stand already; the newest is taken to be the one with the highest id.
        building::Building* made = nullptr;
        for (object::Base* object : world_->objects()->GetObjectsOfType(object::kBuildingClass)) {
            if (made == nullptr || object->id > made->id) {
                made = static_cast<building::Building*>(object);
            }
        }
        if (made == nullptr) {
            // A failure alone would let the function run on to dereference a null pointer, so the
            // program is ended here.
            ADD_FAILURE() << "the world made no " << key;
            std::abort();
        }
        // Built at once: the construction manager's finishing steps.
        if (!finish) {
            // The unfinished form is for tests of a building site: while the build job exists,
            // building commands are refused with "building is under construction or demolition".
            EXPECT_TRUE(made->HasBuildJob()) << key;
            return *made;
        }
        // A world without a construction manager skips this step; the check after it then reports
        // a building that still has its job.
        if (staff::ConstructionManager* construction = staff::ConstructionManager::Get(); construction != nullptr) {
            construction->FinishConstruction(made->id);
        }
        EXPECT_FALSE(made->HasBuildJob()) << key;
        return *made;
    }

    // The key of a building s1 lets the player place (listed, not locked by
    // the tree, not unique and already standing), with a footprint.
    std::string PlaceableBuilding() const {
        // Returns the first match in catalogue order, so the choice is the same in each run. An
        // empty prerequisite and the word "none" both mean no requirement, and the building tree
        // is asked only when there is one.
        for (const content::BuildingDefinition& entry : world_->params()->buildings) {
            if (entry.footprint != nullptr && world::World::BuildingAllowed(*world_, entry.id) &&
                (entry.prerequisite.empty() || entry.prerequisite == "none" ||
                 !world::World::BuildingLockedByTree(*world_, entry.id))) {
                return entry.key;
            }
        }
        ADD_FAILURE() << "s1 lets the player place no building";
        return "";
    }

    // The first scenery object of the island.
    std::int32_t AnyScenery() const {
        // Used wherever a test needs an object that exists but is neither a building nor a staff
        // member. Without any, the failure is recorded and -1 returned, an id that no object is
        // expected to have.
        for (const object::Base* object : world_->objects()->others()) {
            if (object->type == object::kSceneryClass) {
                return object->id;
            }
        }
        ADD_FAILURE() << "s1 has no scenery";
        return -1;
    }

    // A tile where the entry fits, searched row by row.
    bool FindSceneryTile(const content::SceneryDefinition& entry, std::int32_t& x, std::int32_t& y) const {
        // The loop counters are the caller's variables, so on success they already hold the tile
        // found, and after a search without success both are 120. The search covers 2 to 119 and
        // so stays clear of the map's edges, where footprint walks wrap around.
        for (y = 2; y < 120; ++y) {
            for (x = 2; x < 120; ++x) {
                if (ui::CanPlaceSceneryAt(*world_, entry, x, y, 0)) {
                    return true;
                }
            }
        }
        return false;
    }

    // A building s1 lets the player place, given a one-tile footprint that
    // takes grass, and the tiles (55..69, 55..69) plain grass without
    // objects: a building that fits there.
    const content::BuildingDefinition& PlainBuilding() {
        // Points into the world's own parameters, not at a copy: the changes below hold for each
        // later check and command in this world, and the reference returned stays usable as long
        // as the building list is not resized.
        content::BuildingDefinition* hotel = nullptr;
        const std::string key = PlaceableBuilding();
        for (content::BuildingDefinition& entry : world_->params()->buildings) {
            if (entry.key == key) hotel = &entry;
        }
        if (hotel == nullptr) {
            ADD_FAILURE() << "no building to place";
            std::abort();
        }
        // A new footprint object replaces the old one instead of being edited in place, since the
        // pointer is shared and another holder of the old footprint would see the edit.
        auto footprint = std::make_shared<tables::BuildingFootprint>();
        footprint->width = 1;
        footprint->height = 1;
        // The body starts at [1][1], because row 0 and column 0 of a layer are the margin. The
        // value 0x1 asks for grass, which the block prepared below provides.
        footprint->cells[tables::kFootprintPlacement][1][1] = 0x1;
        hotel->footprint = footprint;
        hotel->width = 1;
        hotel->height = 1;
        for (std::uint32_t column = 55; column < 70; ++column) {
            for (std::uint32_t row = 55; row < 70; ++row) {
                world_->grid()->CellAt(column, row).flags = 0x80000001u;
                // Empties the tile's list of ids only; the objects stay in the object manager and
                // can still be found by id.
                world_->grid()->CellAt(column, row).objects.clear();
            }
        }
        return *hotel;
    }

    // Belongs to the in-game state, not to the fixture, and is not valid after TearDown has
    // destroyed the game.
    world::World* world_ = nullptr;
    std::vector<std::uint32_t> pristine_;
};

// One command with the single message it must give. The name only labels a failure, so that a row
// can be found without counting.
struct Rejection {
    const char* name;
    GameCommand command;
    const char* message;
};

// The rows share one world. That works because a rejected command must change nothing, which is
// itself checked after each row, so a row does not depend on those before it.
TEST_F(GameplayCommandsTest, EveryRejectionGivesItsMessageAndLeavesTheWorldAsItWas) {
    const std::string open = PlaceableBuilding();
    building::Building& hotel = MakeBuilding("HOTEL");
    const std::int32_t scenery = AnyScenery();
    // Valid slots run from 0 to commodity_count - 1, so the count itself is the first slot that
    // does not exist and tests the upper end exactly.
    const std::int32_t slots = hotel.definition->commodity_count;
    // Several rows are wrong in two ways, and the expected message fixes which check comes first.
    // Wage -1 without a staff member reports the range, not the target. Direction 4 at column -1
    // reports the direction, not the origin. Bins 256 on scenery reports the control, not the
    // value. Changing the order of the checks in the command code changes these messages.
    const std::vector<Rejection> cases = {
        // The GUI range comes before the target.
        {"wage -1, no staff", c::SetStaffWage{kNoCommandObject, -1}, "value outside GUI range"},
        {"wage 1000", c::SetStaffWage{Id(scenery), 1000}, "value outside GUI range"},
        {"copied wage 4", c::CopyStaffWage{kNoCommandObject, 4}, "value outside GUI range"},
        {"price NaN", c::SetPrice{Id(hotel.id), 0, kNaN}, "value outside GUI range"},
        {"price above 999.99", c::SetPrice{Id(hotel.id), 0, 1000.0f}, "value outside GUI range"},
        {"event price -0.01", c::SetEventPrice{Id(hotel.id), 0, -0.01f}, "value outside GUI range"},
        {"repair interval 1000", c::SetRepairInterval{Id(hotel.id), 1000}, "value outside GUI range"},
        {"beer strength 1.5", c::SetBeerStrength{Id(hotel.id), 1.5f}, "value outside GUI range"},
        {"harshness NaN", c::SetSecurityHarshness{kNoCommandObject, kNaN}, "value outside GUI range"},
        // Placing.
        {"unknown building", c::PlaceBuilding{"NOSUCH", 10, 10, 0}, "no such building key"},
        {"pier has no grid", c::PlaceBuilding{"pier", 10, 10, 0}, "building has no footprint"},
        {"building dir 4 off the map", c::PlaceBuilding{open, -1, 10, 4}, "direction outside 0..3"},
        {"building off the map", c::PlaceBuilding{open, -1, 10, 0}, "origin off the map"},
        {"building past the last row", c::PlaceBuilding{open, 10, 128, 0}, "origin off the map"},
        {"a building s1 does not list", c::PlaceBuilding{"BAR2", 10, 10, 0}, "building not allowed"},
        {"a building whose requirement never stands", c::PlaceBuilding{"shop2", 10, 10, 0},
         "building locked by the tree"},
        {"a building on the open sea", c::PlaceBuilding{open, 0, 0, 0}, "footprint does not fit"},
        {"grass placed as scenery", c::PlaceScenery{"grass", 10, 10, 0}, "paths and grass are painted, not placed"},
        {"a palm tree on the open sea", c::PlaceScenery{"palmtree", 0, 0, 0}, "footprint does not fit"},
        {"grass on the open sea", c::PaintSurface{"grass", 0, 0}, "tile cannot take the surface"},
        {"pavement on the open sea", c::PaintSurface{"Pavement", 0, 0}, "tile cannot take the surface"},
        {"unknown scenery", c::PlaceScenery{"NOSUCH", 10, 10, 0}, "no such scenery key"},
        {"scenery dir 8 off the map", c::PlaceScenery{"palmtree", -5, 10, 8}, "direction outside 0..7"},
        {"scenery off the map", c::PlaceScenery{"PalmTree", 128, 10, 7}, "origin off the map"},
        {"unknown surface", c::PaintSurface{"NOSUCH", 10, 10}, "no such scenery key"},
        {"a tree as surface", c::PaintSurface{"PALMTREE", 10, 10}, "not a path or grass"},
        {"dozer off the map", c::Dozer{-1, 10}, "tile off the map"},
        // Buildings.
        {"demolish nothing", c::Demolish{kNoCommandObject}, "no such object id"},
        {"demolish scenery", c::Demolish{Id(scenery)}, "not a building"},
        {"demolish without a sell button", c::Demolish{Id(hotel.id)}, "building dialog has no sell button"},
        {"price slot = count", c::SetPrice{Id(hotel.id), slots, 1.0f}, "no such commodity slot"},
        {"price slot -1", c::SetPrice{Id(hotel.id), -1, 1.0f}, "no such commodity slot"},
        {"event slot 3", c::SetEventPrice{Id(hotel.id), 3, 1.0f}, "show slot outside 0..2"},
        {"show slot -1", c::SetShow{Id(hotel.id), -1, "x"}, "show slot outside 0..2"},
        {"unknown beer", c::SetBeer{Id(hotel.id), "NOSUCH"}, "no such beer key"},
        {"repair on scenery", c::CallRepair{Id(scenery)}, "not a building"},
        // Staff.
        {"shift of scenery", c::SetStaffShift{Id(scenery), 1, 2}, "not a staff member"},
        {"dismiss nobody", c::DismissStaff{kNoCommandObject}, "no such object id"},
        {"send nobody", c::SendStaffTo{kNoCommandObject, Id(scenery)}, "no such object id"},
        {"unknown profession", c::HireStaff{"Astronaut"}, "no such profession"},
        // Game.
        {"break nothing", c::BreakObject{Id(999999)}, "no such object id"},
        {"speed 3", c::SetGameSpeed{3}, "speed level outside 0..2"},
        {"speed -1", c::SetGameSpeed{-1}, "speed level outside 0..2"},
        // Object controls.
        {"cleaner bins on scenery", c::SetCleanerBins{Id(scenery), 256}, "control not allowed for this object"},
        {"cleaner bins on nothing", c::SetCleanerBins{kNoCommandObject, 256}, "no such object id"},
        {"mechanic on a building", c::SetMechanicWater{Id(hotel.id), 1}, "control not allowed for this object"},
        {"beach toggle on a hotel", c::SetBeachOpenPolicy{Id(hotel.id), 0}, "building has no beach toggle"},
        {"beach toggle on scenery", c::SetBeachOpenPolicy{Id(scenery), 0}, "control not allowed for this object"},
        {"beach toggle on nothing", c::SetBeachOpenPolicy{kNoCommandObject, 0}, "no such object id"},
    };
    for (const Rejection& r : cases) {
        // Taken anew for each row, so a failure names the row that changed the world and not the
        // ones after it.
        const std::string before = Fingerprint();
        const CommandResult result = ApplyCommand(r.command);
        EXPECT_FALSE(result.ok) << r.name;
        EXPECT_STREQ(result.message, r.message) << r.name;
        EXPECT_EQ(Fingerprint(), before) << r.name;
    }
    // A building being removed, then one under construction.
    hotel.waiting_for_death = true;
    // The flag is set by hand, so the building is still there to be found by id; the refusal comes
    // from its state and not from a missing object.
    EXPECT_STREQ(ApplyCommand(c::CallRepair{Id(hotel.id)}).message, "building is being removed");
    EXPECT_STREQ(ApplyCommand(c::SetRepairInterval{Id(hotel.id), 5}).message, "building is being removed");
    // Placed four columns from the hotel and left unfinished. The rows after it are valid in
    // themselves and are refused for the build job alone.
    building::Building& site = MakeBuilding("hotel", 34, 30, false);
    // The first element is wrapped in GameCommand like the others because a braced list in a
    // range-for needs elements of one type.
    for (const GameCommand& command :
         {GameCommand{c::CallRepair{Id(site.id)}}, GameCommand{c::SetBuildingOpen{Id(site.id), true}},
          GameCommand{c::SetRepairInterval{Id(site.id), 5}}, GameCommand{c::SetPrice{Id(site.id), 0, 1.0f}}}) {
        const std::string before = Fingerprint();
        EXPECT_STREQ(ApplyCommand(command).message, "building is under construction or demolition")
            << FormatCommand(command);
        EXPECT_EQ(Fingerprint(), before) << FormatCommand(command);
    }
}

// What counts as a world is what the shared context points at. The grid and the object manager are
// taken away one at a time, and either one missing is enough for the refusal.
TEST_F(GameplayCommandsTest, WithoutAWorldEveryCommandIsRefused) {
    GameContext::Get().grid = nullptr;
    // Level 9 and wage -1 would each fail a check of their own. The answer "no world" shows that
    // this check comes before them.
    EXPECT_STREQ(ApplyCommand(c::SetGameSpeed{9}).message, "no world");
    EXPECT_STREQ(ApplyCommand(c::SetStaffWage{kNoCommandObject, -1}).message, "no world");
    // Each pointer is put back before the next step, as the context is shared and TearDown still
    // has a game to destroy. The last command succeeds again, so the missing pointers were the
    // only obstacle.
    GameContext::Get().grid = world_->grid();
    GameContext::Get().objects = nullptr;
    EXPECT_STREQ(ApplyCommand(c::ResumeGame{}).message, "no world");
    GameContext::Get().objects = world_->objects();
    EXPECT_TRUE(ApplyCommand(c::ResumeGame{}).ok);
}

// Follows the clock's two pause flags. SetPaused writes `paused` and leaves `forced_paused` as it
// is; ResumeGame clears both.
TEST_F(GameplayCommandsTest, GameKindsChangeTheWorldsClockAndObjects) {
    ASSERT_TRUE(ApplyCommand(c::SetGameSpeed{2}).ok);
    EXPECT_EQ(world_->clock.speed_level, 2);
    world_->clock.forced_paused = true;
    ASSERT_TRUE(ApplyCommand(c::SetPaused{true}).ok);
    EXPECT_TRUE(world_->clock.paused);
    ASSERT_TRUE(ApplyCommand(c::SetPaused{false}).ok);
    EXPECT_FALSE(world_->clock.paused);
    EXPECT_TRUE(world_->clock.forced_paused) << "only resume-game ends a forced pause";
    // Set again by hand, so that ResumeGame starts with both flags up and has to clear each of
    // them.
    world_->clock.paused = true;
    ASSERT_TRUE(ApplyCommand(c::ResumeGame{}).ok);
    EXPECT_FALSE(world_->clock.paused);
    EXPECT_FALSE(world_->clock.forced_paused);
    const std::int32_t scenery = AnyScenery();
    ASSERT_TRUE(ApplyCommand(c::BreakObject{Id(scenery)}).ok);
    EXPECT_TRUE(world_->objects()->FindById(scenery)->debug_break);
}

// The accepting side of the building commands, on a finished hotel with a dialog. What each one
// stores is checked in the later tests; here it counts that none is refused.
TEST_F(GameplayCommandsTest, BuildingKindsReachTheBuilding) {
    building::Building& hotel = MakeBuilding("hotel");
    ASSERT_TRUE(ApplyCommand(c::SetBuildingOpen{Id(hotel.id), false}).ok);
    ASSERT_TRUE(ApplyCommand(c::CallRepair{Id(hotel.id)}).ok);
    ASSERT_TRUE(ApplyCommand(c::CallCleaner{Id(hotel.id)}).ok);
    // Slot 0 exists only when the definition sells something. 999.99 is the highest price that
    // passes; the rejections above show 1000 refused.
    if (hotel.definition->commodity_count > 0) {
        ASSERT_TRUE(ApplyCommand(c::SetPrice{Id(hotel.id), 0, 999.99f}).ok);
    }
    // A sell button answered by the GUI's lookup lets the hotel go.
    const SellButtonLookup previous = SetSellButtonLookup([](std::string_view) { return true; });
    // Without the replaced lookup the same command gives "building dialog has no sell button". The
    // lookup is shared by the process, so the previous one is put back straight after.
    EXPECT_TRUE(ApplyCommand(c::Demolish{Id(hotel.id)}).ok);
    SetSellButtonLookup(previous);
}

// Pins the two different price rules at their limits: scenery may take the last of the cash, while
// a building must leave something over. Each refusal is checked to leave the world untouched
// before the cash is raised.
TEST_F(GameplayCommandsTest, SceneryIsPaidAtTheExactPriceAndBuildingsOnlyAboveIt) {
    const content::WorldParams& params = *world_->params();
    const content::SceneryDefinition* palm = nullptr;
    for (const content::SceneryDefinition& entry : params.scenery) {
        if (entry.key == "palmtree") {
            palm = &entry;
        }
    }
    ASSERT_NE(palm, nullptr);
    std::int32_t x = 0;
    std::int32_t y = 0;
    ASSERT_TRUE(FindSceneryTile(*palm, x, y)) << "no tile of s1 takes a palm tree";
    // One below the price is refused. The same tile, with the cash exactly at the price, is
    // accepted below and leaves 0, so neither the tile nor the key in capitals was the reason.
    world_->player()->cash = static_cast<float>(palm->cost) - 1.0f;
    const std::string before = Fingerprint();
    EXPECT_STREQ(ApplyCommand(c::PlaceScenery{"PALMTREE", x, y, 3}).message, "not enough cash");
    EXPECT_EQ(Fingerprint(), before);
    world_->player()->cash = static_cast<float>(palm->cost);
    // Counted before the command, because the island has scenery of its own; one object more is
    // the palm tree.
    const std::size_t objects = world_->objects()->others().size();
    ASSERT_TRUE(ApplyCommand(c::PlaceScenery{"PalmTree", x, y, 3}).ok);
    EXPECT_EQ(world_->player()->cash, 0.0f);
    EXPECT_EQ(world_->finances.scenery_cost_today, static_cast<float>(palm->cost));
    EXPECT_EQ(world_->objects()->others().size(), objects + 1);

    // A building: cash equal to the price is not enough, one more is.
    const content::BuildingDefinition& building = PlainBuilding();
    const std::string upper = Upper(building.key);
    const auto price = static_cast<float>(building.build_cost);
    // Exactly the price is refused here, where scenery was accepted. With a price of 600, cash of
    // 600 fails, and 601 succeeds and leaves 1.
    world_->player()->cash = price;
    const std::string unpaid = Fingerprint();
    EXPECT_STREQ(ApplyCommand(c::PlaceBuilding{upper, 60, 60, 1}).message, "not enough cash");
    EXPECT_EQ(Fingerprint(), unpaid);
    world_->player()->cash = price + 1.0f;
    const std::int32_t buildings = world_->buildings;
    // The scenario's start-up may have built some of this kind already.
    const std::size_t same_kind = world_->objects()->GetObjectsNamed(building.key.c_str()).size();
    ASSERT_TRUE(ApplyCommand(c::PlaceBuilding{upper, 60, 60, 1}).ok) << "the key in other letter case";
    EXPECT_EQ(world_->player()->cash, 1.0f);
    // Counts buildings only: the palm tree placed earlier in this test has not raised it.
    EXPECT_EQ(world_->statistics.buildings_constructed, 1);
    EXPECT_EQ(world_->finances.construction_cost_today, price);
    // The day's costs take in both purchases, while the construction and scenery figures each hold
    // their own part.
    EXPECT_EQ(world_->finances.costs_today, price + static_cast<float>(palm->cost));
    EXPECT_EQ(world_->buildings, buildings + 1) << "the posted building stands";
    EXPECT_EQ(world_->objects()->GetObjectsNamed(building.key.c_str()).size(), same_kind + 1);
}

// The price has to be taken while the first command is applied. Were it taken only when the world
// creates the building, both commands would see the full cash and pass.
TEST_F(GameplayCommandsTest, TwoBuildingsInOneFrameCannotSpendTheCashTwice) {
    const content::BuildingDefinition& building = PlainBuilding();
    const auto price = static_cast<float>(building.build_cost);
    // Enough for one building and half of another: at a price of 600 the cash is 900, the first
    // command leaves 300, and the second cannot pay.
    world_->player()->cash = price * 1.5f;
    // The scenario's start-up may have built some of this kind already.
    const std::size_t same_kind = world_->objects()->GetObjectsNamed(building.key.c_str()).size();
    test::LogCapture log;
    // The tiles are different and both lie in the cleared block, so the second command can only be
    // refused for the cash and not for the footprint.
    CommandQueue::Get().Push(c::PlaceBuilding{building.key, 60, 60, 0});
    CommandQueue::Get().Push(c::PlaceBuilding{building.key, 62, 64, 0});
    ApplyQueuedCommands(*game_, false);
    // The 0 after the @ is the queue's tick: no playing frame has run since the world was entered.
    EXPECT_TRUE(log.Contains("command: @0 applied place-building"));
    EXPECT_TRUE(log.Contains("(not enough cash)"));
    EXPECT_EQ(world_->player()->cash, price * 0.5f);
    EXPECT_EQ(world_->objects()->GetObjectsNamed(building.key.c_str()).size(), same_kind + 1);
    // The next frame ticks the world: the posted building is one of the
    // object manager's buildings, at the tile of the command.
    const std::uint32_t tick = CommandQueue::Get().GetReport().tick;
    // One whole frame through the game, not just the queue, to show that the building survives the
    // world's own update and that the world is still the same one.
    game_->Update();
    ASSERT_EQ(GetWorld(), world_);
    EXPECT_GT(CommandQueue::Get().GetReport().tick, tick);
    const std::vector<object::Base*> placed = world_->objects()->GetObjectsNamed(building.key.c_str());
    // The same count as before the frame: the update must not create the posted building a second
    // time.
    ASSERT_EQ(placed.size(), same_kind + 1);
    // The newest of its kind.
    const object::Base* posted = placed.back();
    EXPECT_EQ(world_->objects()->FindById(posted->id), posted);
    const std::vector<object::Base*>& standing = world_->objects()->buildings();
    EXPECT_NE(std::find(standing.begin(), standing.end(), posted), standing.end());
    EXPECT_EQ(world_->statistics.buildings_constructed, 1);
}

// A cleaner made by the world's creation message, with no home.
staff::Cleaner& MakeCleaner(world::World& world) {
    // The class id in the message decides which kind of object is made, and the key names its
    // staff definition. The id 11 makes the cast below valid, because the lookup returns objects
    // of that type only.
    world::StaffCreation creation;
    world::CopyCreationText(creation.key, sizeof creation.key, "cook");
    creation.x = 2000.0f;
    creation.y = 2000.0f;
    // -1 stands for no home, the state in which a dismissal is refused.
    creation.home_building = -1;
    object::Message message;
    message.sender = object::kWorldId;
    message.receiver = object::kWorldId;
    message.data = 11;  // Cleaner
    world.PostPlaceCommand(message, &creation);
    const std::vector<object::Base*> cleaners = world.objects()->GetObjectsOfType(11);
    if (cleaners.empty()) {
        ADD_FAILURE() << "the world made no cleaner";
        std::abort();
    }
    // The last of the list is the newest, which matters when the function is called twice in one
    // world.
    return *static_cast<staff::Cleaner*>(cleaners.back());
}

// Uses a cleaner without a home, so the refusals that concern the home can be reached. The limits
// are tested from both sides: 256 is refused and 255 accepted, hour 24 is refused and a shift from
// 22 to 6 across midnight is accepted.
TEST_F(GameplayCommandsTest, StaffKindsCheckTheirMemberAndItsOrders) {
    staff::Cleaner& cleaner = MakeCleaner(*world_);
    const CommandObjectId id = Id(cleaner.id);
    const std::int32_t scenery = AnyScenery();
    const std::vector<Rejection> cases = {
        {"bins 256", c::SetCleanerBins{id, 256}, "control takes 0..255"},
        {"toilets -1", c::SetCleanerToilets{id, -1}, "control takes 0..255"},
        {"a mechanic's duty", c::SetMechanicRepair{id, 1}, "control not allowed for this object"},
        {"a rep's time", c::SetRepGuestTime{id, 0.5f}, "control not allowed for this object"},
        {"shift to 24", c::SetStaffShift{id, 8, 24}, "shift hours outside 0..23"},
        {"shift from -1", c::SetStaffShift{id, -1, 8}, "shift hours outside 0..23"},
        {"no home", c::DismissStaff{id}, "staff member has no home"},
        {"to no target", c::SendStaffTo{id, Id(999999)}, "no such target id"},
    };
    // As in the table of rejections, a refused command must leave the fingerprint as it was, so
    // the cleaner is unchanged for the orders further down.
    for (const Rejection& r : cases) {
        const std::string before = Fingerprint();
        EXPECT_STREQ(ApplyCommand(r.command).message, r.message) << r.name;
        EXPECT_EQ(Fingerprint(), before) << r.name;
    }
    // A home that is no building is no home (nothing is asked of it).
    cleaner.home = scenery;
    // The home id now leads to an existing object that is not a building, and the answer is the
    // same as for no home at all.
    EXPECT_STREQ(ApplyCommand(c::DismissStaff{id}).message, "staff member has no home");
    cleaner.home = -1;
    // A tile that takes no order: a building on it, or no free land.
    const object::WorldPoint point = world_->grid()->TileCentrePoint(40, 40);
    // The tile is given each blocking state on its own: first free land with 0x10 set, then 0x1
    // without 0x80000000. The plain value after them is accepted, so the position itself was never
    // the problem.
    world_->grid()->CellAt(40, 40).flags = 0x80000001u | 0x10u;
    EXPECT_STREQ(ApplyCommand(c::SendStaff{id, point.x, point.y, 0.0f}).message, "tile cannot take the order");
    world_->grid()->CellAt(40, 40).flags = 0x1u;
    EXPECT_STREQ(ApplyCommand(c::SendStaff{id, point.x, point.y, 0.0f}).message, "tile cannot take the order");
    world_->grid()->CellAt(40, 40).flags = 0x80000001u;
    EXPECT_TRUE(ApplyCommand(c::SendStaff{id, point.x, point.y, 0.0f}).ok);

    EXPECT_TRUE(ApplyCommand(c::SetCleanerBins{id, 255}).ok);
    EXPECT_EQ(cleaner.clean_bins, 255);
    EXPECT_TRUE(ApplyCommand(c::SetCleanerLitter{id, 0}).ok);
    EXPECT_EQ(cleaner.clean_litter, 0);
    EXPECT_TRUE(ApplyCommand(c::SetStaffShift{id, 22, 6}).ok);
    EXPECT_EQ(cleaner.start_time, 22);
    EXPECT_EQ(cleaner.end_time, 6);
    // Copying a wage stores the value as given, and the rejections show 4 refused. Setting one
    // accepts 0 as in range and stores 5, so the two commands treat low values differently.
    EXPECT_TRUE(ApplyCommand(c::CopyStaffWage{id, 77}).ok);
    EXPECT_EQ(cleaner.wage, 77);
    EXPECT_TRUE(ApplyCommand(c::SetStaffWage{id, 0}).ok);
    EXPECT_EQ(cleaner.wage, 5) << "a wage is at least 5";
    EXPECT_TRUE(ApplyCommand(c::SendStaffTo{id, Id(scenery)}).ok);
    // A member waiting for death takes no orders.
    cleaner.waiting_for_death = true;
    // The value is valid and the control belongs to a cleaner, so the pending removal alone
    // refuses it.
    EXPECT_STREQ(ApplyCommand(c::SetCleanerBins{id, 1}).message, "staff member is being removed");
    EXPECT_STREQ(ApplyCommand(c::SetStaffShift{id, 1, 2}).message, "staff member is being removed");
}

// ---- The footprint tests on tiles written for each case ----

struct Highlights {
    // Keeps the tiles in the order in which the check visits them, together with the colour each
    // was given. Record is static, so it can be passed as a plain function pointer; the object
    // comes back through the context pointer.
    std::vector<std::pair<object::TileCoord, std::uint16_t>> tiles;
    static void Record(void* context, object::TileCoord tile, std::uint16_t colour) {
        static_cast<Highlights*>(context)->tiles.emplace_back(tile, colour);
    }
};

// Works on the check itself, without a command or a price. The grid cells are written by hand so
// that one thing at a time is wrong, and put back to plain grass before the next case.
TEST_F(GameplayCommandsTest, BuildingFootprintTestsEveryCellAndPaintsThePreview) {
    object::Grid& grid = *world_->grid();
    tables::BuildingFootprint footprint;
    footprint.width = 1;
    footprint.height = 1;
    auto& layer = footprint.cells[tables::kFootprintPlacement];
    layer[1][1] = 0x1;    // the body: a grass tile
    layer[0][1] = 512;    // a margin cell
    ui::BuildingFootprintRequest request;
    request.width = 1;
    request.height = 1;
    request.footprint = &footprint;
    request.placement = 0x1;
    // The two colours only have to differ, so that the recorded colour tells the verdict for each
    // tile.
    request.fit_colour = 0x07E0;
    request.refused_colour = 0xF800;
    // With a preview the check paints all tested cells and does not stop at the first refusal,
    // which the counts below depend on.
    request.preview = true;
    Highlights highlights;
    request.highlighter = {&Highlights::Record, &highlights};
    // Clear a neighbourhood of (40, 40) to plain grass without objects.
    for (std::uint32_t column = 36; column < 46; ++column) {
        // Columns and rows 36 to 45 leave plain ground around the aim tile (40, 40), so a refusal
        // comes from what the case changes and not from the island.
        for (std::uint32_t row = 36; row < 46; ++row) {
            grid.CellAt(column, row).flags = 0x80000001u;
            grid.CellAt(column, row).objects.clear();
        }
    }
    EXPECT_TRUE(ui::CheckBuildingFootprint(grid, *world_->objects(), request, {40, 40}));
    ASSERT_EQ(highlights.tiles.size(), 2u) << "only non-zero cells are tested";
    // The layer is walked from row 0, so the margin cell [0][1] is recorded first and the body
    // cell [1][1] second. The body and margin tiles are read from these positions below.
    EXPECT_EQ(highlights.tiles[0].second, 0x07E0);
    EXPECT_EQ(highlights.tiles[1].second, 0x07E0);
    // Bit 0x40 on the body tile refuses it; the margin cell is still tested
    // and highlighted after the refusal.
    const object::TileCoord body = highlights.tiles[1].first;
    grid.CellAt(body).flags |= 0x40u;
    highlights.tiles.clear();
    EXPECT_FALSE(ui::CheckBuildingFootprint(grid, *world_->objects(), request, {40, 40}));
    ASSERT_EQ(highlights.tiles.size(), 2u);
    EXPECT_EQ(highlights.tiles[1].second, 0xF800);
    EXPECT_EQ(highlights.tiles[0].second, 0x07E0);
    grid.CellAt(body).flags = 0x80000001u;
    // A margin cell on a tile that fails the flag test refuses even empty.
    const object::TileCoord margin = highlights.tiles[0].first;
    // The tile holds no object, so the flags alone must refuse it.
    grid.CellAt(margin).flags = 0x2u;
    EXPECT_FALSE(ui::CheckBuildingFootprint(grid, *world_->objects(), request, {40, 40}));
    grid.CellAt(margin).flags = 0x80000001u;
    // A bin on a tile refuses the building.
    object::Base* bin = world_->objects()->Create("PALMTREE", object::kSceneryClass);
    // The tile stores an id and the check looks the object up, so a real object is needed. It is
    // created as a palm tree and renamed, since the check knows a bin by its name.
    std::snprintf(bin->name, sizeof bin->name, "%s", "bin");
    grid.CellAt(body).objects.push_back(bin->id);
    EXPECT_FALSE(ui::CheckBuildingFootprint(grid, *world_->objects(), request, {40, 40}));
    grid.CellAt(body).objects.clear();
    // Rotation 4, and a footprint too large for the layer, are refused
    // without a test of any tile.
    highlights.tiles.clear();
    request.rotation = 4;
    EXPECT_FALSE(ui::CheckBuildingFootprint(grid, *world_->objects(), request, {40, 40}));
    // Back to a valid rotation, so that the width is now the only thing wrong.
    request.rotation = 1;
    request.width = 24;
    EXPECT_FALSE(ui::CheckBuildingFootprint(grid, *world_->objects(), request, {40, 40}));
    EXPECT_TRUE(highlights.tiles.empty());
}

// 500 random footprints against placement_model.py: tiles of random flag
// words around a random aim tile (the map's edges included, where the walks
// wrap), bins, litter and other objects on some of them, random placement
// layers, sizes (some too large for the layer), rotations 0-4 and masks.
TEST_F(GameplayCommandsTest, FootprintTestsEqualTheTranscriptionOnRandomGrids) {
    object::Grid& grid = *world_->grid();
    // The model is told only about tiles with flags, so the whole map has to start at zero here to
    // match it.
    for (std::uint32_t column = 0; column < grid.width(); ++column) {
        for (std::uint32_t row = 0; row < grid.height(); ++row) {
            grid.CellAt(column, row).flags = 0;
            grid.CellAt(column, row).objects.clear();
        }
    }
    struct Marker {
        const char* name;
        std::uint8_t type;
        std::int32_t id = -1;
    };
    // The same word comes with different types and letter case ("LITTER" with type 1, "litter"
    // with type 2), so an answer that looks at the name alone or the type alone would differ from
    // the model's.
    std::vector<Marker> markers = {{"Bin", 1}, {"LITTER", 1}, {"Bench-3", 1}, {"litter", 2}};
    for (Marker& marker : markers) {
        // Four objects are enough for the whole run: tiles hold ids, so one object can be listed
        // on several tiles at once. Name and type are written after the creation, which would
        // otherwise set them from the key.
        object::Base* object = world_->objects()->Create("PALMTREE", object::kSceneryClass);
        object->type = marker.type;
        std::snprintf(object->name, sizeof object->name, "%s", marker.name);
        marker.id = object->id;
    }
    // A fixed start makes each run draw the same cases, so the case number in a failure leads back
    // to the same footprint. Adding or removing a draw anywhere changes all the cases after it.
    std::uint32_t seed = 20240611u;
    const auto next = [&seed](std::uint32_t n) {
        // The product wraps at 32 bits, which is defined for unsigned numbers. The low 8 bits are
        // dropped because the low bits of such a generator repeat after few draws. `n` must not be
        // 0.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    constexpr std::array<std::uint32_t, 12> kBits = {0x1,   0x2,    0x4,        0x8,        0x10,       0x40,
                                                      0x100, 0x8000, 0x10000000, 0x20000000, 0x40000000, 0x80000000};
    // Zero is listed three times among nine values, so about a third of the cells are not tested
    // at all.
    constexpr std::array<std::uint32_t, 9> kValues = {0, 0, 0, 512, 1, 2, 4, 5, 0x102};
    constexpr std::array<std::uint32_t, 5> kFriendlyValues = {0, 0, 1, 512, 5};
    constexpr std::array<std::uint32_t, 6> kMasks = {0, 1, 2, 3, 0x80000001u, 0x100};
    constexpr std::array<std::uint32_t, 5> kKinds = {1, 2, 0x80000000u, 0x40000004u, 0x1};
    std::ostringstream cases;
    std::vector<std::string> answers;
    const std::uint32_t width = grid.width();
    const std::uint32_t height = grid.height();
    cases << "grid " << width << " " << height << "\n";
    Highlights highlights;
    std::int32_t buildings_fit = 0;
    std::int32_t scenery_fits = 0;
    for (std::int32_t n = 0; n < 500; ++n) {
        const bool edge = n % 5 == 0;
        // Each fifth case aims within three tiles of an edge: 0 to 2 or, on a width of 128, 125 to
        // 127. The others lie between 10 and 117.
        const std::uint32_t x = edge ? (next(2) == 0 ? next(3) : width - 1 - next(3)) : 10 + next(width - 20);
        const std::uint32_t y = edge ? (next(2) == 0 ? next(3) : height - 1 - next(3)) : 10 + next(height - 20);
        // Every other case is mostly plain grass, so that footprints fit
        // often; the others are all random bits.
        const bool friendly = n % 2 == 1;
        // Remembers the tiles this case writes, so that only these have to be reset at its end.
        std::vector<object::TileCoord> written;
        for (std::int32_t dy = -12; dy <= 12; ++dy) {
            for (std::int32_t dx = -12; dx <= 12; ++dx) {
                // The width is added before a negative step so that the unsigned sum cannot end up
                // below zero. With x = 2, dx = -12 and a width of 128 the sum is 118, ten tiles in
                // from the other edge.
                const object::TileCoord tile = {(x + width + static_cast<std::uint32_t>(dx)) % width,
                                                (y + height + static_cast<std::uint32_t>(dy)) % height};
                std::uint32_t flags = friendly ? 0x80000001u : 0;
                for (const std::uint32_t bit : kBits) {
                    // On a friendly case each bit is added with a chance of one in 60, otherwise
                    // one in three. Friendly tiles start from plain grass and mostly stay that
                    // way.
                    flags |= next(friendly ? 60 : 3) == 0 ? bit : 0;
                }
                grid.CellAt(tile).flags = flags;
                written.push_back(tile);
                if (flags != 0) {
                    cases << "tile " << tile.column << " " << tile.row << " " << flags << "\n";
                }
                // About one tile in 40 gets an object, roughly 15 of the 625 written for a case.
                if (next(40) == 0) {
                    const Marker& marker = markers[next(static_cast<std::uint32_t>(markers.size()))];
                    grid.CellAt(tile).objects.push_back(marker.id);
                    cases << "object " << tile.column << " " << tile.row << " " << marker.name << " "
                          << static_cast<int>(marker.type) << "\n";
                }
            }
        }
        tables::BuildingFootprint footprint;
        ui::BuildingFootprintRequest request;
        // Cases 7, 57, 107 and so on get a width of 24. These numbers are odd and so friendly,
        // which leaves the size as the main reason for a refusal. The other widths are 1 to 4.
        request.width = n % 50 == 7 ? 24 : static_cast<std::int32_t>(1 + next(4));
        request.height = static_cast<std::int32_t>(1 + next(4));
        // About one case in nine takes rotation 4, which has to be refused, and some of the others
        // draw 0 to 3.
        request.rotation = static_cast<std::int32_t>(next(9) == 0 ? 4 : next(4));
        request.placement = friendly ? 1 : kMasks[next(kMasks.size())];
        request.footprint = &footprint;
        request.fit_colour = 1;
        request.refused_colour = 2;
        request.preview = true;
        request.highlighter = {&Highlights::Record, &highlights};
        cases << "building " << x << " " << y << " " << request.width << " " << request.height << " "
              << request.rotation << " " << request.placement << "\n";
        for (std::uint32_t i = 0; i < tables::kFootprintGridSize; ++i) {
            for (std::uint32_t j = 0; j < tables::kFootprintGridSize; ++j) {
                // Cells from index 8 on are 0 and make no draw. Smaller sizes than the filled 8 by
                // 8 corner are common, so cells outside the footprint carry values too, and a walk
                // that went too far would give another answer.
                const std::uint32_t value = i >= 8 || j >= 8 ? 0
                                            : friendly  ? kFriendlyValues[next(kFriendlyValues.size())]
                                                        : kValues[next(kValues.size())];
                footprint.cells[tables::kFootprintPlacement][i][j] = value;
                if (value != 0) {
                    cases << "layer " << i << " " << j << " " << value << "\n";
                }
            }
        }
        const std::int32_t sw = static_cast<std::int32_t>(1 + next(3));
        const std::int32_t sh = static_cast<std::int32_t>(1 + next(3));
        // Scenery has eight directions where a building has four, so 0 to 7 are all valid here.
        const std::int32_t srot = static_cast<std::int32_t>(next(8));
        const std::uint32_t kind = kKinds[next(kKinds.size())];
        cases << "scenery " << x << " " << y << " " << sw << " " << sh << " " << srot << " " << kind << "\nend\n";

        highlights.tiles.clear();
        const bool fits = ui::CheckBuildingFootprint(grid, *world_->objects(), request, {x, y});
        // The answers are collected in the order in which the model prints them: the building's
        // verdict, one line for each painted tile, then the scenery's verdict. A change of order
        // here needs the same change in the script.
        answers.push_back("building " + std::to_string(fits ? 1 : 0));
        // Without the preview the walk stops at the first refusal: the same
        // answer, and nothing painted.
        const std::size_t painted = highlights.tiles.size();
        ui::BuildingFootprintRequest quiet = request;
        quiet.preview = false;
        EXPECT_EQ(ui::CheckBuildingFootprint(grid, *world_->objects(), quiet, {x, y}), fits) << "case " << n;
        EXPECT_EQ(highlights.tiles.size(), painted) << "case " << n;
        for (const auto& [tile, colour] : highlights.tiles) {
            answers.push_back("highlight " + std::to_string(tile.column) + " " + std::to_string(tile.row) +
                              (colour == 1 ? " fit" : " refused"));
        }
        const bool scenery = ui::CheckSceneryFootprint(grid, *world_->objects(), sw, sh, srot, kind, {x, y});
        answers.push_back("scenery " + std::to_string(scenery ? 1 : 0));
        buildings_fit += fits ? 1 : 0;
        scenery_fits += scenery ? 1 : 0;
        // Only the tiles in `written` differ from zero, so resetting them gives the next case an
        // empty map without walking all of it.
        for (const object::TileCoord tile : written) {
            grid.CellAt(tile).flags = 0;
            grid.CellAt(tile).objects.clear();
        }
    }
    // Both answers occur often enough to be compared.
    EXPECT_GT(buildings_fit, 20);
    // Without these floors the comparison could pass on refusals alone and say nothing about
    // footprints that fit.
    EXPECT_GT(scenery_fits, 20);
    // The script is started once, with all 500 cases as its input, instead of once for each case.
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_PLACEMENT_MODEL_SCRIPT}, cases.str(), answers, "line");
}

// The place search against testing every tile row by row: random maps of
// grass patches (some with bins) on refusing ground, random footprints and
// rotations; the first fitting tile, or none, is the same, the map's edges
// (where the walks wrap) included.
TEST_F(GameplayCommandsTest, PlaceSearchFindsTheFirstTileThatATileByTileTestFinds) {
    object::Grid& grid = *world_->grid();
    // The test writes its maps into the world's grid, so the shared context has to refer to the
    // same one for both ways of searching to see the same ground.
    ASSERT_EQ(GameContext::Get().grid, &grid);
    object::Base* bin = world_->objects()->Create("PALMTREE", object::kSceneryClass);
    std::snprintf(bin->name, sizeof bin->name, "%s", "BIN");
    std::uint32_t seed = 7130u;
    // As in the test above, the fixed seed repeats the same maps in each run.
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    constexpr std::array<std::uint32_t, 6> kValues = {0, 0, 0, 1, 512, 5};
    std::int32_t found_cases = 0;
    std::int32_t edge_finds = 0;
    for (std::int32_t n = 0; n < 40; ++n) {
        // Grass on about `share` in 10 tiles; the rest refuses every cell.
        const std::uint32_t share = 2 + static_cast<std::uint32_t>(n % 7);
        for (std::uint32_t column = 0; column < grid.width(); ++column) {
            for (std::uint32_t row = 0; row < grid.height(); ++row) {
                object::GridCell& cell = grid.CellAt(column, row);
                // A quarter of the grass tiles carry 0x100 as well. The remaining ground has only
                // 0x40, the bit that refuses a body tile in the footprint test above.
                cell.flags = next(10) < share ? (next(4) == 0 ? 0x80000101u : 0x80000001u) : 0x40u;
                cell.objects.clear();
                if (next(60) == 0) {
                    cell.objects.push_back(bin->id);
                }
            }
        }
        tables::BuildingFootprint footprint;
        ui::BuildingFootprintRequest request;
        request.width = static_cast<std::int32_t>(1 + next(3));
        request.height = static_cast<std::int32_t>(1 + next(3));
        request.rotation = static_cast<std::int32_t>(next(4));
        request.placement = next(2) == 0 ? 1u : 0x80000001u;
        request.footprint = &footprint;
        // A body of at most 3 by 3 with one margin cell on each side covers 5 by 5 cells, so no
        // more need a value.
        for (std::uint32_t i = 0; i < 5; ++i) {
            for (std::uint32_t j = 0; j < 5; ++j) {
                footprint.cells[tables::kFootprintPlacement][i][j] = kValues[next(kValues.size())];
            }
        }
        std::optional<object::TileCoord> expected;
        // Both loop conditions look at `expected`, so the search ends at the first tile that fits.
        // Rows are the outer loop: (9, 0) comes before (0, 1), and the fast search must keep the
        // same order.
        for (std::uint32_t y = 0; y < grid.height() && !expected; ++y) {
            for (std::uint32_t x = 0; x < grid.width() && !expected; ++x) {
                if (ui::CheckBuildingFootprint(grid, *world_->objects(), request, {x, y})) {
                    expected = object::TileCoord{x, y};
                }
            }
        }
        // 999 lies off the map, so a result that was never written can be told from a tile. When
        // nothing fits, the search must leave it alone.
        object::TileCoord found{999, 999};
        const bool any = ui::FindBuildingPlace(grid, *world_->objects(), request, found);
        ASSERT_EQ(any, expected.has_value()) << "case " << n;
        if (any) {
            EXPECT_EQ(found.column, expected->column) << "case " << n;
            EXPECT_EQ(found.row, expected->row) << "case " << n;
            ++found_cases;
            // Counts finds in row 0 or within three columns of the left or right edge, which on a
            // width of 128 means columns 0 to 2 and 125 to 127.
            edge_finds += found.row == 0 || found.column < 3 || found.column + 3 >= grid.width() ? 1 : 0;
        } else {
            EXPECT_EQ(found.column, 999u) << "case " << n;
        }
    }
    // Both outcomes occur, some of the finds at the map's edges.
    EXPECT_GT(found_cases, 8);
    // Of the 40 maps at least three must have no place at all, and at least nine must have one.
    EXPECT_LT(found_cases, 38);
    EXPECT_GT(edge_finds, 0);
    // A request the walk refuses finds nothing.
    tables::BuildingFootprint footprint;
    footprint.cells[tables::kFootprintPlacement][1][1] = 1;
    ui::BuildingFootprintRequest refused;
    refused.width = 1;
    refused.height = 1;
    // The footprint would fit on grass; the rotation alone makes the request invalid. The result
    // has to keep the values it was given.
    refused.rotation = 4;
    refused.footprint = &footprint;
    object::TileCoord untouched{5, 6};
    EXPECT_FALSE(ui::FindBuildingPlace(grid, *world_->objects(), refused, untouched));
    EXPECT_EQ(untouched.column, 5u);
}

// Keeps one object on one tile and changes only its name, so the two different answers come from
// the name and from nothing else.
TEST_F(GameplayCommandsTest, SceneryFootprintAcceptsLitterOnlyAndStaysOnTheGrid) {
    object::Grid& grid = *world_->grid();
    const content::SceneryDefinition* palm = nullptr;
    for (const content::SceneryDefinition& entry : world_->params()->scenery) {
        if (entry.key == "palmtree") palm = &entry;
    }
    ASSERT_NE(palm, nullptr);
    std::int32_t x = 0;
    std::int32_t y = 0;
    ASSERT_TRUE(FindSceneryTile(*palm, x, y));
    object::GridCell& cell = grid.CellAt(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    object::Base* litter = world_->objects()->Create("PALMTREE", object::kSceneryClass);
    litter->type = object::kSceneryClass;
    std::snprintf(litter->name, sizeof litter->name, "%s", "LITTER");
    // The tile took the palm tree before, so the object added here is the only thing that could
    // refuse it now.
    cell.objects.push_back(litter->id);
    EXPECT_TRUE(ui::CanPlaceSceneryAt(*world_, *palm, x, y, 0)) << "litter does not refuse scenery";
    std::snprintf(litter->name, sizeof litter->name, "%s", "Bench-9");
    EXPECT_FALSE(ui::CanPlaceSceneryAt(*world_, *palm, x, y, 0));
    cell.objects.pop_back();
    // With the object gone the tile fits again, which rules out a lasting change made by the
    // checks.
    EXPECT_TRUE(ui::CanPlaceSceneryAt(*world_, *palm, x, y, 0));
}

TEST_F(GameplayCommandsTest, SurfacesAndTheDozerFollowTheTileBits) {
    // The definitions are written here instead of being taken from the pack, so the prices and
    // sums below do not depend on its contents. Grass and pavement differ in path_flag alone: 1
    // for grass, 0 for pavement.
    content::SceneryDefinition grass;
    grass.key = "grass";
    grass.category = 1;
    grass.path_flag = 1;
    grass.cost = 3;
    content::SceneryDefinition pavement = grass;
    pavement.path_flag = 0;
    // A tile the path tiles redraw: painting and dozing draw the fixture's
    // stand-in pavement sprite, far smaller than a tile, into the map view.
    constexpr std::int32_t kX = 40;
    constexpr std::int32_t kY = 40;
    object::GridCell& cell = world_->grid()->CellAt(kX, kY);
    // The objects are removed so that the flags alone decide what the tile takes.
    cell.objects.clear();
    struct Case {
        std::uint32_t flags;
        bool grass;
        bool pavement;
    };
    // Plain ground takes both. A tile with only 0x40 takes grass but no pavement, one that has
    // 0x1000 takes only pavement, and one with 0x10000000 takes neither. The last two rows each
    // lack one of the two bits of plain ground and take neither.
    const std::vector<Case> cases = {
        {0x80000001u, true, true},  {0x40u, true, false},          {0x80000001u | 0x1000u, false, true},
        {0x90000001u, false, false}, {0x00000001u, false, false},  {0x80000000u, false, false},
    };
    for (const Case& k : cases) {
        cell.flags = k.flags;
        EXPECT_EQ(ui::CanTakeSurface(*world_, grass, kX, kY), k.grass) << std::hex << k.flags;
        EXPECT_EQ(ui::CanTakeSurface(*world_, pavement, kX, kY), k.pavement) << std::hex << k.flags;
    }
    // Paint grass, then pavement on it; the dozer takes the pavement first,
    // then the grass, then finds nothing.
    cell.flags = 0x80000001u;
    // The dozer refuses a tile beside one with the blocking bit, so the bit is cleared on all
    // eight neighbours.
    for (std::uint32_t d = 0; d < 8; ++d) {
        const object::TileCoord n = object::StepTileInDirection(128, 128, kX, kY, d);
        world_->grid()->CellAt(n).flags &= ~0x10u;
    }
    world_->player()->cash = 100.0f;
    // Called directly and not by command, because a command would look the key up in the pack and
    // use the definition there.
    ui::PaintSurfaceTile(*world_, grass, kX, kY);
    ui::PaintSurfaceTile(*world_, pavement, kX, kY);
    // Grass has added 0x7000 and pavement 0x10000080 on top of it. Each layer keeps bits of its
    // own, which is how the dozer can take them off one at a time.
    EXPECT_EQ(cell.flags, 0x80000001u | 0x7000u | 0x10000080u);
    // Two surfaces at 3 each: 100 - 6 = 94.
    EXPECT_EQ(world_->player()->cash, 94.0f);
    EXPECT_EQ(world_->finances.scenery_cost_today, 6.0f);
    ASSERT_TRUE(ApplyCommand(c::Dozer{kX, kY}).ok);
    // The pavement's bits are gone and the grass below is still there.
    EXPECT_EQ(cell.flags, 0x80000001u | 0x7000u);
    ASSERT_TRUE(ApplyCommand(c::Dozer{kX, kY}).ok);
    EXPECT_EQ(cell.flags, 0x80000001u);
    // Each of the two passes pays 5, whatever the surface had cost: 94 + 10 = 104.
    EXPECT_EQ(world_->player()->cash, 104.0f);
    EXPECT_EQ(world_->finances.demolition_income_today, 10.0f);
    EXPECT_STREQ(ApplyCommand(c::Dozer{kX, kY}).message, "nothing the dozer can remove");
}

// Sends commands through the queue, both as text and as values, and compares the whole list of its
// log lines. That covers the order, the wording and that no command is logged twice.
TEST_F(GameplayCommandsTest, TheQueueLogsEachCommandAppliedOrRejectedOnce) {
    const std::int32_t scenery = AnyScenery();
    test::LogCapture log;
    CommandQueue& queue = CommandQueue::Get();
    for (const char* line : {"set-game-speed level=1", "set-game-speed level=3", "set-paused paused=1"}) {
        std::string error;
        // Level 3 parses without an error: the text form checks the syntax, and the range is
        // judged only when the command is applied.
        std::optional<GameCommand> command = ParseCommandText(line, &error);
        ASSERT_TRUE(command.has_value()) << line << ": " << error;
        queue.Push(std::move(*command));
    }
    queue.Push(c::BreakObject{Id(scenery)});
    // States what the run below relies on: the game is in its in-game state, on this world, with
    // no load waiting.
    EXPECT_EQ(game_->StateIndex(), kStateInGame);
    EXPECT_EQ(GetWorld(), world_);
    EXPECT_FALSE(game_->HasPendingLoad());
    // The false marks an ordinary playing frame; SetUp passes true for the frame of a state
    // switch.
    ApplyQueuedCommands(*game_, false);
    // Applying commands may log other things as well, so only messages that start with the queue's
    // prefix are compared.
    std::vector<std::string> commands;
    for (const std::string& text : log.lines()) {
        if (text.rfind("command: ", 0) == 0) {
            // Cuts the line end off the message, so that the comparison does not depend on how the
            // log ends its lines.
            commands.push_back(text.substr(0, text.find_last_not_of("\r\n") + 1));
        }
    }
    // The rejected command does not stop the two after it, and its reason follows in brackets.
    const std::vector<std::string> expected = {
        "command: @0 applied set-game-speed level=1",
        "command: @0 rejected set-game-speed level=3 (speed level outside 0..2)",
        "command: @0 applied set-paused paused=1",
        "command: @0 applied " + FormatCommand(c::BreakObject{Id(scenery)}),
    };
    EXPECT_EQ(commands, expected);
    // Still the level of the first command; the rejected one has changed nothing.
    EXPECT_EQ(world_->clock.speed_level, 1);
    EXPECT_TRUE(world_->clock.paused);
}

// ---- The pack's staff homes, stage, bar, menuless building and post ----

// The staff members whose home is `home`.
std::vector<staff::Staff*> MembersOf(world::World& world, std::int32_t home) {
    // Staff share the others() list with scenery, so the type is tested before the cast; && makes
    // sure that `home` is read on staff alone. The types 7 to 12 are the six staff classes.
    std::vector<staff::Staff*> members;
    for (object::Base* object : world.objects()->others()) {
        if (object->type >= 7 && object->type <= 12 && static_cast<staff::Staff*>(object)->home == home) {
            members.push_back(static_cast<staff::Staff*>(object));
        }
    }
    return members;
}

TEST_F(GameplayCommandsTest, HireStaffFillsTheFirstFreeHomeOfTheLastMatchingProfession) {
    std::string before = Fingerprint();
    // The profession is known but none of its homes stands yet, which gives a different message
    // from a name that is not known at all.
    EXPECT_STREQ(ApplyCommand(c::HireStaff{"Cleaner"}).message, "no home building");
    EXPECT_STREQ(ApplyCommand(c::HireStaff{"cleaner"}).message, "no such profession") << "names match in case";
    EXPECT_EQ(Fingerprint(), before);
    // Hire types 0 to 5, each with its home's class of staff.
    struct Hire {
        const char* profession;
        const char* home;
        std::uint8_t class_id;
    };
    // The order counts. The cleaner's shack comes first, so that "Handyman" can be tried while
    // only the shack stands, and the handyman's building is third because it is fetched by index 2
    // below.
    const std::array<Hire, 6> hires = {{{"Cleaner", "CLEANERSHACK", 11},
                                        {"Builder", "BUILDERYARD", 10},
                                        {"Mechanic", "HANDYMAN", 8},
                                        {"Rep", "REP", 9},
                                        {"Lifeguard", "BAYWATCH", 7},
                                        {"SecurityGuard", "SECURITY_POST", 12}}};
    std::vector<building::Building*> homes;
    for (const Hire& hire : hires) {
        // The homes stand in row 30 at columns 20, 24 and so on up to 40, far enough apart not to
        // touch.
        building::Building& home = MakeBuilding(hire.home, 20 + 4 * static_cast<std::int32_t>(homes.size()), 30);
        homes.push_back(&home);
        if (hire.class_id == 11) {
            // "Handyman" is hire type 0 (the shack) and then 2: the last row
            // decides, and no HANDYMAN stands yet.
            before = Fingerprint();
            EXPECT_STREQ(ApplyCommand(c::HireStaff{"Handyman"}).message, "no home building");
            EXPECT_EQ(Fingerprint(), before);
        }
        // Compared as a difference, so the check holds even if a home has members before the hire.
        const std::size_t members = MembersOf(*world_, home.id).size();
        ASSERT_TRUE(ApplyCommand(c::HireStaff{hire.profession}).ok) << hire.profession;
        const std::vector<staff::Staff*> now = MembersOf(*world_, home.id);
        ASSERT_EQ(now.size(), members + 1) << hire.profession;
        // The list keeps the manager's order, so its last entry is the member just hired.
        EXPECT_EQ(now.back()->type, hire.class_id) << hire.profession;
    }
    building::Building& handyman = *homes[2];
    const std::size_t mechanics = MembersOf(*world_, handyman.id).size();
    // The same name that was refused above is accepted now that a handyman's building stands, and
    // the new member belongs to it and not to the shack.
    ASSERT_TRUE(ApplyCommand(c::HireStaff{"Handyman"}).ok);
    EXPECT_EQ(MembersOf(*world_, handyman.id).size(), mechanics + 1);

    // The security post has room for one: once it has its one member no
    // home of the profession has a free place.
    building::Building& post = *homes[5];
    // Written by hand: the check for a free place goes by the sum of the two counters.
    post.male_staff = 1;
    post.female_staff = 0;
    before = Fingerprint();
    EXPECT_STREQ(ApplyCommand(c::HireStaff{"SecurityGuard"}).message, "no free place in a home building");
    EXPECT_EQ(Fingerprint(), before);
    // A home kind whose staff file the pack lacks, and one the pack lacks.
    content::WorldParams& params = *world_->params();
    for (content::BuildingDefinition& entry : params.buildings) {
        if (entry.key == "BAYWATCH") {
            // Puts in a name the pack does not have and keeps the old one in a single step. It is
            // restored before the next case, which must fail for the missing home and not for the
            // staff file.
            const std::string female = std::exchange(entry.female_staff_file, "nobody");
            EXPECT_STREQ(ApplyCommand(c::HireStaff{"Lifeguard"}).message, "pack has no such staff class");
            entry.female_staff_file = female;
            // With its key changed, the definition can no longer be found as a home of the
            // profession, although the building itself still stands.
            entry.key = "BAYWATCH_GONE";
            EXPECT_STREQ(ApplyCommand(c::HireStaff{"Lifeguard"}).message, "no home building in this world");
            entry.key = "BAYWATCH";
        }
    }
}

TEST_F(GameplayCommandsTest, ShowsAndBeersFollowTheirOfferAndTheRunningShow) {
    content::WorldParams& params = *world_->params();
    building::Building& stage = MakeBuilding("show_stage");
    // The events object may not exist yet, because the helper finishes construction by a shorter
    // way than play does. The show commands need it; without it they answer "building has no show
    // schedule".
    if (stage.events == nullptr) {
        stage.CreateEvents();  // what the end of its construction does
    }
    ASSERT_NE(stage.events, nullptr);
    std::int32_t cabaret = -1;
    // Ids are looked up by key, so the test does not depend on the order of the pack's show list.
    for (const content::EventDefinition& event : params.events) {
        if (event.key == "party") cabaret = event.id;
    }
    ASSERT_GE(cabaret, 0);
    // A show that exists but is not offered gives a different message from one whose key is
    // unknown. Both must leave the schedule alone.
    params.EventAt(cabaret).available = 0;
    std::string before = Fingerprint();
    EXPECT_STREQ(ApplyCommand(c::SetShow{Id(stage.id), 1, "party"}).message, "show not available");
    EXPECT_STREQ(ApplyCommand(c::SetShow{Id(stage.id), 1, "nosuch"}).message, "no such show key");
    EXPECT_EQ(Fingerprint(), before);
    params.EventAt(cabaret).available = 1;  // as the world script's EventActive does
    // Accepted as soon as the flag is set, and in capitals: the offer is read when the command is
    // applied.
    ASSERT_TRUE(ApplyCommand(c::SetShow{Id(stage.id), 1, "PARTY"}).ok);
    EXPECT_EQ(stage.events->GetSlotEvent(1), cabaret);
    ASSERT_TRUE(ApplyCommand(c::SetEventPrice{Id(stage.id), 1, 7.25f}).ok);
    EXPECT_EQ(stage.events->slots[1].price, 7.25f);
    // The running show's slot takes neither; the others still do.
    stage.events->running = true;
    // Slot 1 is the one filled above, so the refusals below are due to the running show and not to
    // an empty slot.
    stage.events->current_slot = 1;
    before = Fingerprint();
    EXPECT_STREQ(ApplyCommand(c::SetShow{Id(stage.id), 1, "party"}).message, "show in progress");
    EXPECT_STREQ(ApplyCommand(c::SetEventPrice{Id(stage.id), 1, 1.0f}).message, "show in progress");
    // Still the price from before the show began.
    EXPECT_EQ(stage.events->slots[1].price, 7.25f);
    ASSERT_TRUE(ApplyCommand(c::SetShow{Id(stage.id), 2, "party"}).ok);
    EXPECT_EQ(stage.events->GetSlotEvent(2), cabaret);

    building::Building& hotel = MakeBuilding("hotel", 24, 30);
    // A hotel has no schedule, and this is reported even though the show is known and on offer.
    EXPECT_STREQ(ApplyCommand(c::SetShow{Id(hotel.id), 0, "party"}).message, "building has no show schedule");
    EXPECT_STREQ(ApplyCommand(c::SetEventPrice{Id(hotel.id), 0, 1.0f}).message, "building has no show schedule");
    building::Building& bar = MakeBuilding("bar1", 20, 30);
    std::int32_t beer = -1;
    for (const content::BeerDefinition& entry : params.beers) {
        if (entry.key == "lager") beer = entry.id;
    }
    ASSERT_GE(beer, 0);
    // The same pair of cases as for shows: first the beer exists but is not offered, then the flag
    // is raised and the same command passes.
    params.BeerAt(beer).offered = 0;  // as the world script's BeerActive does
    before = Fingerprint();
    EXPECT_STREQ(ApplyCommand(c::SetBeer{Id(bar.id), "lager"}).message, "beer not offered");
    EXPECT_EQ(Fingerprint(), before);
    params.BeerAt(beer).offered = 1;
    ASSERT_TRUE(ApplyCommand(c::SetBeer{Id(bar.id), "LAGER"}).ok);
    // The bar keeps the beer's id, not its key, which is why the id was looked up first.
    EXPECT_EQ(bar.beer, beer);

    // A building without a dialog takes no building command.
    building::Building& menuless = MakeBuilding("menuless", 28, 30);
    // Two different kinds of command are tried, to show that the missing dialog is checked for the
    // building as a whole and not by one command.
    before = Fingerprint();
    EXPECT_STREQ(ApplyCommand(c::CallRepair{Id(menuless.id)}).message, "building has no dialog");
    EXPECT_STREQ(ApplyCommand(c::SetBuildingOpenPolicy{Id(menuless.id), 1}).message, "building has no dialog");
    EXPECT_EQ(Fingerprint(), before);
}

// The toggle may name the post itself or the lifeguard whose home it is. In both cases the post is
// what changes, so the results are read from the post.
TEST_F(GameplayCommandsTest, TheBeachToggleReachesAPostDirectlyOrThroughItsLifeguard) {
    building::Building& post = MakeBuilding("post");
    building::Building& bar = MakeBuilding("bar1", 20, 30);
    EXPECT_STREQ(ApplyCommand(c::SetBeachOpenPolicy{Id(bar.id), 1}).message, "building has no beach toggle");
    // The post watches a beach and its sea of their own.
    world_->grid()->beach_areas().emplace_back();
    // One index serves both lists, so a beach and a sea area are added together, and the lists
    // must be of equal length for the index to mean the same pair.
    world_->grid()->sea_areas().emplace_back();
    post.influence_area = static_cast<std::int32_t>(world_->grid()->beach_areas().size()) - 1;
    ASSERT_EQ(world_->grid()->sea_areas().size(), world_->grid()->beach_areas().size());
    // 0 opens the beach and closes the sea; any other value opens both.
    ASSERT_TRUE(ApplyCommand(c::SetBeachOpenPolicy{Id(post.id), 0}).ok);
    EXPECT_TRUE(post.IsAreaAccess(1));
    ASSERT_TRUE(ApplyCommand(c::SetBeachOpenPolicy{Id(post.id), 7}).ok);
    EXPECT_TRUE(post.IsAreaAccess(0));

    world::StaffCreation creation;
    world::CopyCreationText(creation.key, sizeof creation.key, "hire_lifeguard");
    creation.x = 2000.0f;
    creation.y = 2000.0f;
    // This link is what the command follows from the lifeguard to the post.
    creation.home_building = post.id;
    object::Message message;
    message.sender = object::kWorldId;
    message.receiver = object::kWorldId;
    message.data = 7;  // Lifeguard
    world_->PostPlaceCommand(message, &creation);
    const std::vector<object::Base*> lifeguards = world_->objects()->GetObjectsOfType(7);
    ASSERT_FALSE(lifeguards.empty());
    // The post was last set to 7, so finding the state for 0 below proves that the command reached
    // it through the lifeguard.
    ASSERT_TRUE(ApplyCommand(c::SetBeachOpenPolicy{Id(lifeguards.back()->id), 0}).ok);
    EXPECT_TRUE(post.IsAreaAccess(1));
    // Being a staff member is not enough: a control is tied to its own class.
    EXPECT_STREQ(ApplyCommand(c::SetCleanerBins{Id(lifeguards.back()->id), 1}).message,
                 "control not allowed for this object");
}

// Every control kind on every class that may take it reaches a keyword the
// object knows: an unknown one ends the program (the test binary would die
// here), and each sets what it names.
TEST_F(GameplayCommandsTest, EveryControlOnAnAllowedClassIsCarriedOut) {
    building::Building& hotel = MakeBuilding("hotel", 30, 30);
    building::Building& bar = MakeBuilding("bar1", 22, 30);
    building::Building& post = MakeBuilding("post", 26, 30);
    building::Building& stage = MakeBuilding("show_stage", 24, 30);
    // The event prices further down need the schedule, which may not exist after the short way of
    // finishing the stage.
    if (stage.events == nullptr) {
        stage.CreateEvents();
    }
    std::int32_t x = 40;
    for (const char* home : {"cleanershack", "builderyard", "handyman", "rep", "baywatch", "security_post"}) {
        // The six homes stand in row 34 at columns 40 to 60, one for each profession hired below.
        MakeBuilding(home, x, 34);
        x += 4;
    }
    // Indexed by class id, so entries 0 to 6 stay null and 7 to 12 hold one member each. A later
    // member of the same class replaces an earlier one.
    std::array<object::Base*, 13> of_class{};
    for (const char* profession : {"Cleaner", "Builder", "Mechanic", "Rep", "Lifeguard", "SecurityGuard"}) {
        ASSERT_TRUE(ApplyCommand(c::HireStaff{profession}).ok) << profession;
    }
    for (object::Base* object : world_->objects()->others()) {
        if (object->type >= 7 && object->type <= 12) {
            of_class[object->type] = object;
        }
    }
    for (std::size_t type = 7; type <= 12; ++type) {
        // Checked before the ids are taken, because the lambda below dereferences these pointers.
        ASSERT_NE(of_class[type], nullptr) << "no staff member of class " << type;
    }
    const auto id = [&of_class](std::size_t type) { return Id(of_class[type]->id); };
    std::vector<GameCommand> commands;
    // The building controls are sent to all four buildings whether or not they sell beer; the beer
    // strength set on the hotel is read back below.
    for (const building::Building* b : {&hotel, &bar, &post, &stage}) {
        const CommandObjectId target = Id(b->id);
        commands.insert(commands.end(), {c::SetRepairInterval{target, 0}, c::SetBeerStrength{target, 0.25f},
                                         c::SetBeerPrice{target, 3.5f}, c::SetBuildingOpenPolicy{target, 1},
                                         c::SetBuildingOpenPolicy{target, 0}});
        // The number of price commands follows each definition, so a building that sells nothing
        // adds none.
        for (std::int32_t slot = 0; slot < b->definition->commodity_count; ++slot) {
            commands.emplace_back(c::SetPrice{target, slot, 1.5f});
        }
    }
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        commands.emplace_back(c::SetEventPrice{Id(stage.id), slot, 4.0f});
    }
    commands.insert(commands.end(),
                    {c::SetBeachOpenPolicy{Id(post.id), 0}, c::SetBeachOpenPolicy{id(7), 1},
                     c::SetCleanerToilets{id(11), 255}, c::SetCleanerBins{id(11), 1}, c::SetCleanerLitter{id(11), 0},
                     c::SetMechanicRepair{id(8), 1}, c::SetMechanicVandals{id(8), 1}, c::SetMechanicWater{id(8), 1},
                     c::SetRepGuestTime{id(9), 0.75f}, c::SetSecurityHarshness{id(12), 0.5f}});
    for (std::size_t type = 7; type <= 12; ++type) {
        commands.emplace_back(c::SetStaffWage{id(type), 120});
    }
    // All the commands go to one world, one after another. A refusal prints the command as text
    // with its message, which identifies it without an index.
    for (const GameCommand& command : commands) {
        const CommandResult result = ApplyCommand(command);
        EXPECT_TRUE(result.ok) << FormatCommand(command) << ": " << result.message;
    }
    // An interval of 0 is accepted, but at least 1 is stored.
    EXPECT_EQ(hotel.repair_interval, 1) << "an interval of 0 is stored as 1";
    EXPECT_EQ(hotel.beer_strength, 0.25f);
    EXPECT_EQ(static_cast<staff::Cleaner*>(of_class[11])->clean_toilets, 255);
    // The three duties share one field, a bit for each. The mask leaves any other bits out of the
    // comparison.
    EXPECT_EQ(static_cast<staff::Mechanic*>(of_class[8])->jobs & 7u, 7u);
    EXPECT_EQ(static_cast<staff::Rep*>(of_class[9])->time_with_guests, 0.75f);
    EXPECT_EQ(static_cast<staff::SecurityGuard*>(of_class[12])->tolerance, 0.5f);
    for (std::size_t type = 7; type <= 12; ++type) {
        EXPECT_EQ(static_cast<staff::Staff*>(of_class[type])->wage, 120) << type;
    }
    // The last slot is read, since it is the one a loop that ends too early would miss.
    EXPECT_EQ(stage.events->slots[2].price, 4.0f);
}

// ---- 400 seeded commands against the transcription ----

// Percent-encodes the bytes of a text the model reads as one word.
std::string Word(std::string_view text) {
    // The model splits its input at spaces, so a name must not contain one: "show stage" becomes
    // "show%20stage". The percent sign is encoded too, or a name that contains one could not be
    // decoded again.
    std::string out;
    for (const char ch : text) {
        // Made unsigned first, since a plain char may be negative above 0x7F and would then pass
        // for a control character and print too many digits.
        const auto byte = static_cast<unsigned char>(ch);
        if (byte <= 0x20 || byte >= 0x7F || byte == '%') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        } else {
            out += ch;
        }
    }
    // An empty text still has to fill its place on the line, or the words after it would all move
    // one place forward.
    return out.empty() ? "%00" : out;
}

// The menu whose dialog offers the sell action in the seeded run.
std::string g_sell_menu;  // read by SellMenuLookup, a plain function

// Compares the exact text, unlike the lookup of keys. g_sell_menu has to be set before the first
// demolish command and before the facts are collected, since both read it.
bool SellMenuLookup(std::string_view menu) { return menu == g_sell_menu; }

// What the model of the commands reads of the world, one line per fact
// ("KIND ID WORDS..."), by "KIND ID". The tiles are sent apart, as they
// change.
std::map<std::string, std::string> WorldFacts(const world::World& world) {
    // Collects everything anew on each call; SendFacts works out what changed. The ordered map
    // gives the lines in the same order in each run.
    std::map<std::string, std::string> facts;
    const auto add = [&facts](const std::string& kind, const std::string& id, const std::string& rest) {
        facts[kind + " " + id] = kind + " " + id + (rest.empty() ? "" : " " + rest);
    };
    const content::WorldParams& params = *world.params();
    for (std::size_t i = 0; i < params.buildings.size(); ++i) {
        const content::BuildingDefinition& d = params.buildings[i];
        // The position in the list is used as the id for the two questions to the building tree
        // and as the id of the fact.
        const auto index = static_cast<std::int32_t>(i);
        std::ostringstream line;
        line << Word(d.key) << " " << (d.footprint != nullptr) << " " << world::World::BuildingLockedByTree(world, index)
             << " " << world::World::BuildingAllowed(world, index) << " "
             << (!d.prerequisite.empty() && d.prerequisite != "none") << " " << d.width << " " << d.height << " "
             << d.build_on_mask << " " << d.build_cost << " " << d.staff_max << " " << Word(d.male_staff_file) << " "
             << Word(d.female_staff_file);
        add("def", std::to_string(i), line.str());
    }
    for (std::size_t i = 0; i < params.scenery.size(); ++i) {
        const content::SceneryDefinition& d = params.scenery[i];
        std::ostringstream line;
        line << Word(d.key) << " " << d.category << " " << d.cost << " " << d.width << " " << d.height << " "
             << d.build_on << " " << d.path_flag;
        add("scenery", std::to_string(i), line.str());
    }
    for (const content::BeerDefinition& d : params.beers) {
        add("beer", std::to_string(d.id), Word(d.key) + " " + std::to_string(d.offered));
    }
    for (const content::EventDefinition& d : params.events) {
        add("show", std::to_string(d.id), Word(d.key) + " " + std::to_string(d.available));
    }
    for (std::size_t i = 0; i < params.staff.size(); ++i) {
        add("class", std::to_string(i), Word(params.staff[i].name));
    }
    const auto& professions = content::FeedbackVocabulary::Get().professions;
    for (std::size_t i = 0; i < professions.size(); ++i) {
        add("profession", std::to_string(i), Word(professions[i].name) + " " + std::to_string(professions[i].hire_type));
    }
    // This fact is all key and no words: its presence means that the menu has a sell button.
    add("sell", Word(g_sell_menu), "");
    const object::Manager& objects = *world.objects();
    // The manager keeps its objects in three lists, and a command may name an object from any of
    // them.
    for (const std::vector<object::Base*>* list : {&objects.buildings(), &objects.guests(), &objects.others()}) {
        for (const object::Base* object : *list) {
            const std::string id = std::to_string(object->id);
            // Only scenery can be removable, and only with a definition that allows it. The
            // definition may be null, so it is tested first.
            bool removable = false;
            if (object->type == object::kSceneryClass) {
                const auto* scenery = static_cast<const building::Scenery*>(object);
                removable = scenery->definition != nullptr && scenery->definition->user_remove != 0;
            }
            std::ostringstream line;
            line << static_cast<int>(object->type) << " " << Word(object->name) << " " << object->waiting_for_death
                 << " " << object->state << " " << removable;
            add("object", id, line.str());
            if (object->type == object::kBuildingClass) {
                const auto* b = static_cast<const building::Building*>(object);
                std::int32_t current = 0;
                // Packs the answers for three slots into one number: a show running in slot 1
                // gives 2. A building without events ends the loop at once and gives 0.
                for (std::int32_t slot = 0; slot < 3 && b->events != nullptr; ++slot) {
                    current |= b->events->IsCurrentSlot(slot) ? 1 << slot : 0;
                }
                const bool post = content::kBuildingBehaviorNames[static_cast<std::size_t>(b->definition->behavior)] ==
                                  "lifeguard_post";
                std::ostringstream building;
                // A build job and a demolish job are sent as one flag, since the commands answer
                // both with the same message.
                building << Word(b->definition->menu) << " " << (b->HasBuildJob() || b->HasDemolishJob()) << " "
                         << (b->events != nullptr) << " " << current << " " << b->definition->commodity_count << " "
                         << post << " " << static_cast<std::uint32_t>(b->male_staff + b->female_staff);
                add("building", id, building.str());
            } else if (object->type >= 7 && object->type <= 12) {
                // The severance a dismissal pays (the staff's own rule): ten
                // days of the recommended wage, when the home still lists
                // the member.
                const auto* member = static_cast<const staff::Staff*>(object);
                const object::Base* home = objects.FindById(member->home);
                bool listed = false;
                if (home != nullptr && home->type == object::kBuildingClass) {
                    const auto* b = static_cast<const building::Building*>(home);
                    // The two counters say how many entries of the staff array are in use. They
                    // can be set apart from the array, so their sum is held between 0 and the
                    // array's room before it becomes an end position.
                    const auto count = std::clamp<std::ptrdiff_t>(b->male_staff + b->female_staff, 0,
                                                                  static_cast<std::ptrdiff_t>(building::kStaffRoom));
                    listed = std::find(b->staff.begin(), b->staff.begin() + count, member->id) != b->staff.begin() + count;
                }
                // A member whom the home does not list gets a wage of 0, and so no severance.
                const std::int32_t wage =
                    listed && member->definition != nullptr ? member->definition->recommended_wage : 0;
                // At a recommended wage of 50 the fact carries 500.
                add("staff", id, std::to_string(member->home) + " " + std::to_string(10 * wage));
            }
        }
    }
    return facts;
}

// The lines that bring the model's facts from `sent` to `now`.
void SendFacts(std::ostringstream& out, std::map<std::string, std::string>& sent,
               const std::map<std::string, std::string>& now) {
    // Facts that are gone are dropped before new ones are set. On the first call `sent` is empty,
    // so nothing is dropped and everything is set.
    for (const auto& [key, line] : sent) {
        if (now.find(key) == now.end()) {
            out << "drop " << key << "\n";
        }
    }
    for (const auto& [key, line] : now) {
        const auto it = sent.find(key);
        // Sends only lines that are new or differ, which keeps the input small over 400 commands.
        if (it == sent.end() || it->second != line) {
            out << "set " << line << "\n";
        }
    }
    // From here on `sent` is what the model knows, which the next call compares with.
    sent = now;
}

// The tiles whose flags or objects changed since `sent`.
void SendTiles(std::ostringstream& out, const object::Grid& grid,
               std::vector<std::pair<std::uint32_t, std::vector<std::int32_t>>>& sent) {
    const std::uint32_t width = grid.width();
    // Has an effect on the first call only, where it starts all tiles with no flags and no
    // objects, the state the model assumes. A tile that really is empty is therefore never sent.
    sent.resize(static_cast<std::size_t>(width) * grid.height(), {0u, {}});
    for (std::uint32_t row = 0; row < grid.height(); ++row) {
        for (std::uint32_t column = 0; column < width; ++column) {
            const object::GridCell& cell = grid.CellAt(column, row);
            // Stored row by row, so a tile sits at row * width + column. It is a reference: the
            // assignment below updates the record itself.
            auto& last = sent[static_cast<std::size_t>(row) * width + column];
            if (last.first == cell.flags && last.second == cell.objects) {
                continue;
            }
            last = {cell.flags, cell.objects};
            // A plain grass tile at column 40, row 41 that holds object 12 is sent as "set tile
            // 40,41 2147483649 12", the flags in decimal.
            out << "set tile " << column << "," << row << " " << cell.flags;
            for (const std::int32_t id : cell.objects) {
                out << " " << id;
            }
            out << "\n";
        }
    }
}

// 400 commands, the first with the cash at, below and above the prices of a
// building, a scenery item and the surfaces, then seeded ones of every kind
// (valid, wrong and awkward values) on a
// world with a building of every case and staff of every class, against the
// transcription of the checks in gameplay_commands_model.py: the same
// verdict and message for each, the same cash, day's figures and painted or
// dozed tile after it, and every rejected command leaves the world as it was.
// The model is told the world's facts before each command (the objects and
// their states, the tiles, the definitions, the building tree's answers); the
// cash, the figures and the surfaces it keeps itself.
TEST_F(GameplayCommandsTest, SeededCommandsEqualTheTranscription) {
    // Uses a reference, because the offers of beers and shows are changed below and the commands
    // must see the changes.
    content::WorldParams& params = *world_->params();
    const content::BuildingDefinition& plain = PlainBuilding();
    // Pavement, grass, grass-only and blocking tiles among the plain ones of
    // the block.
    object::Grid& grid = *world_->grid();
    // Plain ground appears three times among the eight entries, so that placing has a fair chance
    // of finding it between the surfaces and blocked tiles.
    constexpr std::array<std::uint32_t, 8> kSurfaces = {0x80000001u, 0x80000001u, 0x80000001u, 0x90000081u,
                                                        0x80007001u, 0x40u,       0x90007081u, 0x80000011u};
    for (std::uint32_t column = 55; column < 70; ++column) {
        for (std::uint32_t row = 55; row < 70; ++row) {
            // Both 7 and 3 are odd, so eight steps along a row or a column go through all eight
            // entries. At (55, 55) the sum is 550, which leaves 6 and picks 0x90007081.
            grid.CellAt(column, row).flags = kSurfaces[(column * 7 + row * 3) % kSurfaces.size()];
        }
    }
    // Buildings of every case.
    building::Building& hotel = MakeBuilding("hotel", 30, 30);
    building::Building& menuless = MakeBuilding("menuless", 28, 30);
    building::Building& post = MakeBuilding("post", 26, 30);
    building::Building& stage = MakeBuilding("show_stage", 24, 30);
    if (stage.events == nullptr) {
        stage.CreateEvents();
    }
    // With slot 1 marked as running, show and event price commands meet both answers: refused for
    // slot 1, open for the other slots.
    stage.events->running = true;
    stage.events->current_slot = 1;
    building::Building& bar = MakeBuilding("bar1", 22, 30);
    // Left unfinished for the answer about construction; the hotel after it is finished and then
    // marked as being removed.
    building::Building& building_site = MakeBuilding("hotel", 34, 30, false);
    building::Building& removed = MakeBuilding("hotel", 36, 30);
    removed.waiting_for_death = true;
    // Keeps ids and not pointers, since commands of the run can remove objects. An id whose object
    // is gone is then simply one more case for the checks.
    std::vector<std::int32_t> buildings = {hotel.id, menuless.id,        post.id,   stage.id,
                                           bar.id,   building_site.id, removed.id};
    // Staff of five classes, hired into their homes (no builder's yard
    // stands), a cleaner without a home and one being removed.
    std::int32_t x = 40;
    for (const char* home : {"cleanershack", "handyman", "rep", "baywatch", "security_post"}) {
        buildings.push_back(MakeBuilding(home, x, 34).id);
        x += 4;
    }
    for (const char* profession : {"Cleaner", "Mechanic", "Rep", "Lifeguard", "SecurityGuard"}) {
        ASSERT_TRUE(ApplyCommand(c::HireStaff{profession}).ok) << profession;
    }
    std::vector<std::int32_t> staff;
    for (const object::Base* object : world_->objects()->others()) {
        if (object->type >= 7 && object->type <= 12) {
            staff.push_back(object->id);
        }
    }
    // The two cleaners made here have no home; the second is also marked as being removed, so both
    // refusals can occur.
    staff.push_back(MakeCleaner(*world_).id);
    staff::Cleaner& leaving = MakeCleaner(*world_);
    leaving.waiting_for_death = true;
    staff.push_back(leaving.id);
    // Starts with two ids that name no object and adds at most three scenery objects.
    std::vector<std::int32_t> others = {-1, 999999};
    for (const object::Base* object : world_->objects()->others()) {
        if (object->type == object::kSceneryClass && others.size() < 5) {
            others.push_back(object->id);
        }
    }
    // The sell button belongs to a menu, not to one building, so all buildings with the hotel's
    // menu can be sold.
    g_sell_menu = hotel.definition->menu;
    const SellButtonLookup previous_lookup = SetSellButtonLookup(&SellMenuLookup);
    for (content::BeerDefinition& beer : params.beers) {
        // About half of the beers and two thirds of the shows are offered, so both the accepting
        // and the refusing answers come up.
        beer.offered = beer.id % 2 == 0 ? 1 : 0;
    }
    std::vector<std::string> beers = {"nosuch"};
    for (const content::BeerDefinition& beer : params.beers) {
        // Each key is listed as written and in capitals, and the unknown one at the front stays a
        // single entry.
        beers.push_back(beer.key);
        beers.push_back(Upper(beer.key));
    }
    std::vector<std::string> shows = {"nosuch"};
    for (content::EventDefinition& event : params.events) {
        event.available = event.id % 3 != 2 ? 1 : 0;
        shows.push_back(event.key);
        shows.push_back(Upper(event.key));
    }

    std::uint32_t seed = 74112u;
    // The generator of the tests above, with size_t on both sides so that it can index the pools
    // directly.
    const auto next = [&seed](std::size_t n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::size_t>((seed >> 8) % n);
    };
    // Returns a copy of the entry. The pool must not be empty, since the draw divides by its size.
    const auto pick = [&next](const auto& pool) { return pool[next(pool.size())]; };
    // The plain building takes three of the eight places, because it is the one that fits in the
    // prepared block.
    const std::vector<std::string> building_keys = {plain.key, Upper(plain.key), plain.key, "shop2", "hotel", "pier",
                                                    "nosuch", "BAR1"};
    const std::vector<std::string> scenery_keys = {"palmtree", "PALMTREE", "bush", "Bush", "grass", "pavement",
                                                   "GRASS", "nosuch"};
    const std::vector<std::string> professions = {"Cleaner", "cleaner", "Handyman", "Astronaut", "Lifeguard",
                                                  "SecurityGuard", "Rep", "Builder", "Mechanic"};
    // Chosen around the limits of the commands: 2 and 3 for the speed, 4 and 5 for a copied wage,
    // 23 and 24 for hours, 255 and 256 for the cleaner's duties, 999 and 1000 for wages and
    // intervals.
    const std::vector<std::int32_t> ints = {-1, 0, 1, 2, 3, 4, 5, 7, 23, 24, 255, 256, 999, 1000,
                                            std::numeric_limits<std::int32_t>::min()};
    // Has 999.99 and 1000 on either side of the price limit. Negative zero compares equal to zero,
    // so it must not be refused as below the range.
    const std::vector<float> floats = {0.0f, 0.5f, 1.0f, 1.5f, -0.01f, 999.99f, 1000.0f, kNaN, 2.5f, -0.0f};
    const std::vector<std::int32_t> dirs = {0, 1, 2, 3, 4, 7, 8, -1};
    const std::vector<std::int32_t> slots = {-1, 0, 1, 1, 2, 3, 5};
    const std::vector<float> cashes = {600.0f, 599.0f, 601.0f, 20.0f, 19.0f, 3.0f, 2.0f, 0.0f, 5000.0f};
    // A tile coordinate: mostly in the block, else anywhere, on an edge or
    // off the map.
    constexpr std::array<std::int32_t, 5> kEdges = {-1, 128, 127, 0, std::numeric_limits<std::int32_t>::max()};
    // Of eight draws, one takes any tile of the map, one a value from kEdges and six a tile of the
    // block. 128 is the first coordinate off the map and 127 the last on it.
    const auto coordinate = [&next, &kEdges]() {
        switch (next(8)) {
        case 0: return static_cast<std::int32_t>(next(128));
        case 1: return kEdges[next(kEdges.size())];
        default: return static_cast<std::int32_t>(55 + next(15));
        }
    };
    // Mostly an object of the kind's class, sometimes any.
    const auto any_id = [&]() {
        switch (next(3)) {
        case 0: return Id(pick(buildings));
        case 1: return Id(pick(staff));
        default: return Id(pick(others));
        }
    };
    // Three times in four the id comes from the right pool, so that checks after the one on the
    // class are reached often enough.
    const auto building_id = [&]() { return next(4) != 0 ? Id(pick(buildings)) : any_id(); };
    const auto staff_id = [&]() { return next(4) != 0 ? Id(pick(staff)) : any_id(); };

    world_->player()->cash = 5000.0f;
    std::ostringstream cases;
    const world::Finances& money = world_->finances;
    // Prints the figures with two decimals, in the words the model uses. Both sides are compared
    // as text, so the format has to stay the same in the script.
    const auto figures = [this, &money] {
        char line[160];
        std::snprintf(line, sizeof line, "cash %.2f costs %.2f construction %.2f scenery %.2f built %d",
                      static_cast<double>(world_->player()->cash), static_cast<double>(money.costs_today),
                      static_cast<double>(money.construction_cost_today), static_cast<double>(money.scenery_cost_today),
                      static_cast<int>(world_->statistics.buildings_constructed));
        return std::string(line);
    };
    cases << "grid " << grid.width() << " " << grid.height() << "\n";
    char start[160];
    // Gives the model its starting figures. Hiring and building above may have changed them, so
    // they are not assumed to be zero.
    std::snprintf(start, sizeof start, "money %.2f %.2f %.2f %.2f %d\n", static_cast<double>(world_->player()->cash),
                  static_cast<double>(money.costs_today), static_cast<double>(money.construction_cost_today),
                  static_cast<double>(money.scenery_cost_today),
                  static_cast<int>(world_->statistics.buildings_constructed));
    cases << start;
    // The footprints do not change during the run, so they are sent once here and not with the
    // facts before each command. Only cells that are not 0 are listed.
    for (const content::BuildingDefinition& d : params.buildings) {
        for (std::uint32_t i = 0; i < tables::kFootprintGridSize && d.footprint != nullptr; ++i) {
            for (std::uint32_t j = 0; j < tables::kFootprintGridSize; ++j) {
                if (const std::uint32_t v = d.footprint->cells[tables::kFootprintPlacement][i][j]; v != 0) {
                    cases << "set layer " << d.key << "," << i << "," << j << " " << v << "\n";
                }
            }
        }
    }
    std::map<std::string, std::string> sent;
    std::vector<std::pair<std::uint32_t, std::vector<std::int32_t>>> tiles;
    std::vector<std::string> answers;
    std::map<std::string, std::int32_t> verdicts;
    // One command of a kind drawn at random (the placing kinds more often).
    const auto random_command = [&]() -> GameCommand {
        // Draws 0 to 35 stand for one kind each, and the six from 36 on repeat the placing kinds,
        // so kCommandKindCount and these labels must change together. The arguments stand in
        // braces, which fixes their evaluation from left to right; in a call with parentheses the
        // order of the draws could vary between compilers.
        switch (next(kCommandKindCount + 6)) {
        case 0: case 36: case 37: return c::PlaceBuilding{pick(building_keys), coordinate(), coordinate(), pick(dirs)};
        case 1: case 38: return c::PlaceScenery{pick(scenery_keys), coordinate(), coordinate(), pick(dirs)};
        case 2: case 39: case 40: return c::PaintSurface{pick(scenery_keys), coordinate(), coordinate()};
        case 3: case 41: return c::Dozer{coordinate(), coordinate()};
        case 4: return c::Demolish{building_id()};
        case 5: return c::HireStaff{pick(professions)};
        case 6: return c::DismissStaff{staff_id()};
        case 7: return c::SetStaffWage{staff_id(), pick(ints)};
        case 8: return c::CopyStaffWage{staff_id(), pick(ints)};
        case 9: return c::SetStaffShift{staff_id(), pick(ints), pick(ints)};
        case 10: {  // the tile the grid finds under the point goes to the model
            const std::int32_t tx = coordinate();
            const std::int32_t ty = coordinate();
            // Starts off the map and stays there when the coordinates drawn are outside it, as
            // only tiles on the grid have a centre point.
            object::WorldPoint point{-5000.0f, -5000.0f, 0.0f};
            if (next(4) == 0) {
                point = {1.0e7f, -1.0e7f, 0.0f};
            } else if (tx >= 0 && tx < 128 && ty >= 0 && ty < 128) {
                point = grid.TileCentrePoint(static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty));
            }
            const object::TileCoord tile = grid.PointToTile(point.x, point.y);
            // The tile's coordinates are unsigned; cast to signed, one below zero is written as a
            // small negative number instead of a huge one.
            cases << "point " << static_cast<std::int32_t>(tile.column) << " " << static_cast<std::int32_t>(tile.row)
                  << "\n";
            return c::SendStaff{staff_id(), point.x, point.y, 0.0f};
        }
        case 11: return c::SendStaffTo{staff_id(), any_id()};
        case 12: return c::SetBuildingOpen{building_id(), next(2) == 0};
        case 13: return c::CallRepair{building_id()};
        case 14: return c::CallCleaner{building_id()};
        case 15: return c::SetPrice{building_id(), pick(slots), pick(floats)};
        case 16: return c::SetEventPrice{next(2) == 0 ? Id(stage.id) : building_id(), pick(slots), pick(floats)};
        case 17: return c::SetBeer{next(2) == 0 ? Id(bar.id) : building_id(), pick(beers)};
        case 18: return c::SetShow{next(2) == 0 ? Id(stage.id) : building_id(), pick(slots), pick(shows)};
        case 19: return c::ResumeGame{};
        case 20: return c::BreakObject{any_id()};
        case 21: return c::SetGameSpeed{pick(ints)};
        case 22: return c::SetPaused{next(2) == 0};
        case 23: return c::SetRepairInterval{building_id(), pick(ints)};
        case 24: return c::SetBeerStrength{building_id(), pick(floats)};
        case 25: return c::SetBeerPrice{building_id(), pick(floats)};
        case 26: return c::SetBuildingOpenPolicy{building_id(), pick(ints)};
        case 27: return c::SetBeachOpenPolicy{building_id(), pick(ints)};
        case 28: return c::SetCleanerToilets{staff_id(), pick(ints)};
        case 29: return c::SetCleanerBins{staff_id(), pick(ints)};
        case 30: return c::SetCleanerLitter{staff_id(), pick(ints)};
        case 31: return c::SetMechanicRepair{staff_id(), pick(ints)};
        case 32: return c::SetMechanicVandals{staff_id(), pick(ints)};
        case 33: return c::SetMechanicWater{staff_id(), pick(ints)};
        case 34: return c::SetRepGuestTime{staff_id(), pick(floats)};
        default: return c::SetSecurityHarshness{staff_id(), pick(floats)};
        }
    };
    // First the cash at, below and above each price, on tiles that take the
    // item: a building needs more than its price, scenery and surfaces
    // their price.
    struct Scripted {
        // The cash before the command, the command itself, and whether it must be applied. These
        // rows check the result directly, in addition to the comparison with the model.
        float cash;
        GameCommand command;
        bool applied;
    };
    std::vector<Scripted> scripted;
    // Searches the block backwards from (69, 69), taking a test for the tile as its argument. If
    // none passes, the failure is recorded and (0, 0) returned.
    const auto tile_where = [&](const auto& fits) {
        for (std::int32_t ty = 69; ty >= 55; --ty) {
            for (std::int32_t tx = 69; tx >= 55; --tx) {
                if (fits(tx, ty)) {
                    return std::pair{tx, ty};
                }
            }
        }
        ADD_FAILURE() << "no tile of the block takes the item";
        return std::pair{0, 0};
    };
    const auto [bx, by] = tile_where([&](std::int32_t tx, std::int32_t ty) {
        return ui::CanPlaceBuildingAt(*world_, plain, tx, ty, 0);
    });
    const float price = static_cast<float>(plain.build_cost);
    // The first two rows change nothing, so the third can use the same tile. After it a building
    // stands there, which the searches below have to leave out.
    for (const auto& [cash, applied] : {std::pair{price - 1.0f, false}, {price, false}, {price + 1.0f, true}}) {
        scripted.push_back({cash, c::PlaceBuilding{plain.key, bx, by, 0}, applied});
    }
    const content::SceneryDefinition* palm = nullptr;
    const content::SceneryDefinition* grass = nullptr;
    const content::SceneryDefinition* pavement = nullptr;
    for (const content::SceneryDefinition& entry : params.scenery) {
        palm = entry.key == "palmtree" ? &entry : palm;
        grass = entry.key == "grass" ? &entry : grass;
        pavement = entry.key == "pavement" ? &entry : pavement;
    }
    ASSERT_TRUE(palm != nullptr && grass != nullptr && pavement != nullptr);
    // The names are captured as copies because a lambda cannot capture structured bindings
    // directly before C++20. The building is not yet there while this search runs, so its tile has
    // to be excluded by hand.
    const auto [px, py] = tile_where([&, bx = bx, by = by](std::int32_t tx, std::int32_t ty) {
        return (tx != bx || ty != by) && ui::CanPlaceSceneryAt(*world_, *palm, tx, ty, 0);
    });
    // The palm tree costs 20 here: 19 is refused, and exactly 20 is enough.
    for (const auto& [cash, applied] : {std::pair{19.0f, false}, {20.0f, true}}) {
        scripted.push_back({cash, c::PlaceScenery{palm->key, px, py, 5}, applied});
    }
    // A tile that takes grass and then pavement, which the dozer may take
    // again (no neighbour has the blocking bit).
    const auto [gx, gy] = tile_where([&, bx = bx, by = by, px = px, py = py](std::int32_t tx, std::int32_t ty) {
        // The tile must have no neighbour with the dozer's blocking bit, or the dozer rows below
        // would be refused after the painting had worked.
        bool blocked = false;
        for (std::uint32_t d = 0; d < 8; ++d) {
            const object::TileCoord n = object::StepTileInDirection(128, 128, tx, ty, d);
            blocked = blocked || (grid.CellAt(n).flags & ui::kDozerBlockingNeighbour) != 0;
        }
        // Leaves out the two tiles used above and asks for one without objects, so that nothing
        // but the surfaces is there for the dozer.
        return (tx != bx || ty != by) && (tx != px || ty != py) && grid.CellAt(tx, ty).objects.empty() && !blocked &&
               ui::CanTakeSurface(*world_, *grass, tx, ty) && ui::CanTakeSurface(*world_, *pavement, tx, ty);
    });
    // Grass costs 3, so 2 is refused and 3 is enough. The rows build on each other: pavement goes
    // on the grass, two dozer passes take both off, and the third finds nothing.
    scripted.push_back({2.0f, c::PaintSurface{"grass", gx, gy}, false});
    scripted.push_back({3.0f, c::PaintSurface{"grass", gx, gy}, true});
    scripted.push_back({4.0f, c::PaintSurface{"pavement", gx, gy}, true});
    scripted.push_back({100.0f, c::Dozer{gx, gy}, true});
    scripted.push_back({100.0f, c::Dozer{gx, gy}, true});
    scripted.push_back({100.0f, c::Dozer{gx, gy}, false});
    for (std::int32_t n = 0; n < 400; ++n) {
        // The first 11 commands are scripted and set the cash themselves. From 20 on, each
        // twentieth command gets a new amount, and in between the cash carries on from what the
        // commands spent.
        if (n % 20 == 0 && n >= static_cast<std::int32_t>(scripted.size())) {
            world_->player()->cash = pick(cashes);
            cases << "cash " << world_->player()->cash << "\n";
        }
        GameCommand command;
        if (n < static_cast<std::int32_t>(scripted.size())) {
            world_->player()->cash = scripted[static_cast<std::size_t>(n)].cash;
            cases << "cash " << world_->player()->cash << "\n";
            command = scripted[static_cast<std::size_t>(n)].command;
        } else {
            command = random_command();
        }
        // Sent after the command has been chosen and before it is applied, so the model judges the
        // same world as the game does.
        SendFacts(cases, sent, WorldFacts(*world_));
        SendTiles(cases, grid, tiles);
        const std::string text = FormatCommand(command);
        cases << "command " << text << "\n";
        const std::string before = Fingerprint();
        const CommandResult result = ApplyCommand(command);
        // An applied command may change anything, so only a refused one is held to the
        // fingerprint.
        if (!result.ok) {
            EXPECT_EQ(Fingerprint(), before) << text << " (" << result.message << ")";
        }
        // The figures go with refused commands too, so a cost that was charged wrongly shows at
        // the command that caused it.
        std::string answer = (result.ok ? std::string("applied") : "rejected (" + std::string(result.message) + ")") +
                             " " + figures();
        std::int32_t tx = 0;
        std::int32_t ty = 0;
        bool tile = false;
        // The tile's flags are added only for the two kinds whose surfaces the model works out for
        // itself.
        if (const auto* paint = std::get_if<c::PaintSurface>(&command)) {
            tx = paint->x, ty = paint->y, tile = true;
        } else if (const auto* dozer = std::get_if<c::Dozer>(&command)) {
            tx = dozer->x, ty = dozer->y, tile = true;
        }
        // The command may name a tile off the map, and only one on it can be read.
        if (tile && tx >= 0 && ty >= 0 && tx < 128 && ty < 128) {
            answer += " tile " + std::to_string(grid.CellAt(static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty)).flags);
        }
        answers.push_back(answer);
        // Counts each message separately, with all applied commands under one key.
        ++verdicts[result.ok ? "applied" : result.message];
        if (n < static_cast<std::int32_t>(scripted.size())) {
            EXPECT_EQ(result.ok, scripted[static_cast<std::size_t>(n)].applied) << text << ": " << result.message;
        }
    }
    // The lookup is put back before the checks below, as it is shared by the process and a later
    // test may expect the earlier one.
    SetSellButtonLookup(previous_lookup);
    // The run reaches most messages and applies a fair share.
    EXPECT_GT(verdicts["applied"], 60);
    // More than 35 different outcomes, counting "applied" as one. If the pools or the seed change
    // and this fails, the run no longer reaches enough of the checks.
    EXPECT_GT(verdicts.size(), 35u);
    std::ostringstream seen;
    for (const auto& [message, count] : verdicts) {
        seen << message << ": " << count << "\n";
    }
    // Puts the tally into the test's report, where it can be read when one of the two floors above
    // fails.
    RecordProperty("verdicts", seen.str());
    // The model runs once over the whole input. Its state carries on from command to command, so
    // the first difference is the one to look at and later ones may only follow from it.
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_COMMANDS_MODEL_SCRIPT}, cases.str(), answers, "command");
}

}  // namespace
}  // namespace tdm::game
