// The resort of every class saved and loaded back: the fixture pack's save
// resort, scenario s6 (tests/fixtures/world_pack_saves.py), built headless
// with the game's object classes, map view and sprites, given an object of
// each class 1-20 through the world's creation steps and played from seed 1
// for 600 frames, saved as the golden file tests/golden/save/save_resort.tdm.save
// (valid for our registry and python3-jsonschema); the save loaded into a
// fresh world saves again byte for byte, keeps every object's height and the
// world script's state, and runs on to the same later save.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "building/Building.h"
#include "building/PerformerClasses.h"
#include "building/Providers.h"
#include "building/Scenery.h"
#include "building/Shark.h"
#include "building/Table.h"
#include "building/Vehicle.h"
#include "content/scenario/CampaignDocument.h"
#include "foundation/DataPack.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "render/map/ScopedHeadless.h"
#include "render/map/ScopedMapViewFactory.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "save/ContentKey.h"
#include "savegame/LoadQueue.h"
#include "savegame/QueuedLoad.h"
#include "savegame/SaveGame.h"
#include "savegame/fakes/FakeSaveGameCore.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffClasses.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/script/WorldScript.h"
#include "world/support/GameObjectClasses.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::savegame {
namespace {

using nlohmann::json;

constexpr std::uint32_t kSavedAt = 1790841600u;
// The save resort s6 is the campaign's sixth scenario.
constexpr std::int32_t kScenarioIndex = 5;

using world::testing::ScopedPackSprites;

world::testing::HeadlessWorld::Options RealParts() {
    world::testing::HeadlessWorld::Options options;
    options.fake_parts = false;
    return options;
}

// One headless game of the pack: the game's classes, map view and sprites,
// the fake game core of the save writer, and a world built from a scenario
// or from the queued load. Everything is put back when it goes.
class ResortGame {
public:
    ResortGame() : headless_(RealParts()) {
        world::testing::InstallGameObjectClasses();
        core_.scenario_index = kScenarioIndex;
    }

    world::World& Build() { return headless_.Build("s6"); }

    // Applies the queued game load as the game core will: take, prepare, the
    // world of the save's scenario built for loading, World::Load, finish.
    world::World& ApplyQueuedLoad() {
        std::optional<QueuedGameLoad> load = TakeQueuedGameLoad();
        if (!load.has_value()) {
            ADD_FAILURE() << "no load is queued";
            std::abort();
        }
        content::CampaignData campaign;
        std::string error;
        EXPECT_TRUE(content::ReadCampaign(foundation::ActivePackRoot(), campaign, error)) << error;
        EXPECT_EQ(load->scenario_index, kScenarioIndex);
        EXPECT_FALSE(load->sandbox);
        load->prepare();
        world::World& world =
            headless_.Build(campaign.campaign_order.at(static_cast<std::size_t>(load->scenario_index)).c_str(), true);
        world.Load();
        load->finish();
        return world;
    }

    world::World& world() { return headless_.world(); }

    // Ticks of the world, as the game tests tick their games (no draw: a
    // loaded building's burn into the island cache is not saved).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            headless_.world().Update();
        }
    }

private:
    render::test::ScopedHeadless no_window_;
    render::test::ScopedMapViewFactory map_view_;
    ScopedPackSprites sprites_;
    world::testing::HeadlessWorld headless_;
    testing::FakeSaveGameCore core_;
};

// The first building whose name has the catalogue key, or null.
object::Base* BuildingOf(const world::World& world, const std::string& key) {
    for (object::Base* building : world.objects()->buildings()) {
        if (save::MakeKey(building->name).rfind(key, 0) == 0) {
            return building;
        }
    }
    return nullptr;
}

// Gives the scenario's resort what its script cannot create: a vehicle at
// the hire, a table at the jacuzzi, staff of every kind (the builder at the
// yard), a shark and the six performers on the stage.
void AddTheOtherClasses(world::World& world) {
    const object::Base* hire = BuildingOf(world, "jetski_rental");
    const object::Base* jacuzzi = BuildingOf(world, "jacuzzi");
    const object::Base* stage = BuildingOf(world, "show_stage");
    const object::Base* yard = BuildingOf(world, "builders_yard");
    const object::Base* hut = BuildingOf(world, "beach_hut");
    ASSERT_TRUE(hire != nullptr && jacuzzi != nullptr && stage != nullptr && yard != nullptr && hut != nullptr)
        << "the scenario's start-up placed its buildings";

    world::VehicleCreation vehicle;
    world::CopyCreationText(vehicle.key, sizeof vehicle.key, "jetskivehicle");
    vehicle.x = hire->pos.x + 192.0f;
    vehicle.y = hire->pos.y - 96.0f;
    vehicle.owner_building = hire->id;
    vehicle.direction = 3;
    EXPECT_NE(world.CreateObjectOfType(4, &vehicle), nullptr) << "vehicle";

    world::TableCreation table;
    world::CopyCreationText(table.key, sizeof table.key, "jacuzzi_bubbles");
    table.x = jacuzzi->pos.x + 32.0f;
    table.y = jacuzzi->pos.y + 16.0f;
    table.building = jacuzzi->id;
    table.orientation = 1;
    EXPECT_NE(world.CreateObjectOfType(5, &table), nullptr) << "table";

    const std::map<std::uint8_t, const char*> staff = {{6, "barman"},    {7, "lifeguard"}, {8, "mechanic"},
                                                       {9, "rep"},       {11, "cleaner"},  {12, "security"},
                                                       {19, "snooty"}};
    float x = 3840.0f;
    for (const auto& [class_id, key] : staff) {
        world::StaffCreation member;
        world::CopyCreationText(member.key, sizeof member.key, key);
        member.x = x;
        member.y = 4160.0f;
        member.home_building = hut->id;
        x += 64.0f;
        // The snooty staff come only through the world's creation message.
        object::Base* made = class_id == 19 ? world.CreateSnootyStaff(&member)
                                            : world.CreateObjectOfType(class_id, &member);
        EXPECT_NE(made, nullptr) << key;
    }
    world::BuilderCreation builder;
    world::CopyCreationText(builder.key, sizeof builder.key, "builder");
    builder.x = yard->pos.x;
    builder.y = yard->pos.y + 64.0f;
    builder.home_building = yard->id;
    EXPECT_NE(world.CreateObjectOfType(10, &builder), nullptr) << "builder";

    world::SharkCreation shark;
    world::CopyCreationText(shark.key, sizeof shark.key, "Shark");
    shark.owner = -1;
    shark.bounds = {10, 10, 20, 20};
    shark.x = 960.0f;
    shark.y = 1920.0f;
    EXPECT_NE(world.CreateObjectOfType(13, &shark), nullptr) << "shark";

    std::int32_t variant = 0;
    for (const std::uint8_t class_id : world::kPerformerKindClasses) {
        world::PerformerCreation performer;
        performer.variant = variant++ % 2;
        performer.x = stage->pos.x + 16.0f * static_cast<float>(variant);
        performer.y = stage->pos.y;
        performer.building = stage->id;
        EXPECT_NE(world.CreateObjectOfType(class_id, &performer), nullptr) << "performer " << int{class_id};
    }
}

std::set<std::int32_t> ClassesOf(const object::Manager& objects) {
    std::set<std::int32_t> classes;
    for (const std::vector<object::Base*>* list : {&objects.buildings(), &objects.guests(), &objects.others()}) {
        for (const object::Base* object : *list) {
            classes.insert(object->type);
        }
    }
    return classes;
}

// Every object's id with its position, height included.
std::map<std::int32_t, std::vector<float>> Positions(const object::Manager& objects) {
    std::map<std::int32_t, std::vector<float>> positions;
    for (const std::vector<object::Base*>* list : {&objects.buildings(), &objects.guests(), &objects.others()}) {
        for (const object::Base* object : *list) {
            positions[object->id] = {object->pos.x, object->pos.y, object->pos.z};
        }
    }
    return positions;
}

// python3-jsonschema's verdict on one document ("valid" or "invalid").
std::string PythonVerdict(const std::string& text, const std::filesystem::path& work) {
    tdm::test::WriteFileBytes(work / "case.jsonl", json::parse(text).dump() + "\n");
    const int status = tdm::test::RunProgram({TDM_PYTHON, TDM_SAVE_VERDICTS_SCRIPT, TDM_SCHEMA_DIR,
                                              (work / "case.jsonl").string(), (work / "verdict.txt").string()});
    EXPECT_EQ(status, 0);
    std::string verdict = tdm::test::ReadFileBytes(work / "verdict.txt");
    while (!verdict.empty() && (verdict.back() == '\n' || verdict.back() == '\r')) {
        verdict.pop_back();
    }
    return verdict;
}

// Whether two saves are equal; else the first line that differs (a save is
// one long line: the bytes around the first difference) and both files kept
// beside the test's temporary files.
::testing::AssertionResult SameSave(const std::string& actual, const std::string& expected,
                                    const std::string& name) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    const std::size_t from = at > 200 ? at - 200 : 0;
    const std::filesystem::path dir = ::testing::TempDir();
    tdm::test::WriteFileBytes(dir / (name + ".actual"), actual);
    tdm::test::WriteFileBytes(dir / (name + ".expected"), expected);
    return ::testing::AssertionFailure() << name << " differs at byte " << at << ":\n  got      ..."
                                         << actual.substr(from, 300) << "\n  expected ..."
                                         << expected.substr(from, 300) << "\n  (both in " << dir << ")";
}

class SaveResortTest : public ::testing::Test {
protected:
    void SetUp() override { tdm::test::LogToStandardError(); }

    std::string Save(const std::string& name) {
        const std::filesystem::path path = scratch_.path() / name;
        std::string error;
        EXPECT_TRUE(SaveGameToFile(path, kSavedAt, error)) << error;
        return tdm::test::ReadFileBytes(path);
    }

    tdm::test::ScratchDirectory scratch_{"save_resort"};
};

TEST_F(SaveResortTest, EveryClassSavesAsTheGoldenFileAndLoadsBackToTheSameGame) {
    std::string saved_a, saved_b;
    std::map<std::int32_t, std::vector<float>> positions_a;
    std::int32_t script_state_a = -1;
    {
        ResortGame game;
        foundation::GameSrand(1);
        world::World& world = game.Build();
        game.Frames(1);  // the start-up state places the script's objects
        AddTheOtherClasses(world);
        if (HasFatalFailure()) {
            return;
        }
        game.Frames(599);
        std::set<std::int32_t> expected;
        for (std::int32_t class_id = 1; class_id <= 20; ++class_id) {
            expected.insert(class_id);
        }
        EXPECT_EQ(ClassesOf(*world.objects()), expected);
        EXPECT_GE(world.objects()->guests().size(), 40u);
        ASSERT_NE(world.script(), nullptr);
        script_state_a = world.script()->current_state;
        EXPECT_NE(script_state_a, 0) << "the start-up state has handed over to STATE_RUNNING";
        positions_a = Positions(*world.objects());
        EXPECT_EQ(world::World::CircuitPointCount(world, 0), 2u);
        EXPECT_EQ(world::World::CircuitPointCount(world, 1), 3u);

        saved_a = Save("a.tdm.save");
        foundation::GameSrand(7);  // saves carry no random state
        game.Frames(100);
        saved_b = Save("b.tdm.save");
    }
    ASSERT_FALSE(saved_a.empty());
    EXPECT_EQ(saved_a.back(), '\n');
    EXPECT_NE(saved_a[saved_a.size() - 2], '\n');
    EXPECT_EQ(saved_a.find('\r'), std::string::npos);
    const std::filesystem::path golden = std::filesystem::path(TDM_GOLDEN_DIR) / "save" / "save_resort.tdm.save";
    if (std::getenv("TDM_UPDATE_GOLDEN") != nullptr) {
        tdm::test::WriteFileBytes(golden, saved_a);
    }
    EXPECT_TRUE(SameSave(saved_a, tdm::test::ReadFileBytes(golden), "save_resort.tdm.save"))
        << "against " << golden << " (TDM_UPDATE_GOLDEN=1 rewrites it)";
    EXPECT_EQ(PythonVerdict(saved_a, scratch_.path()), "valid");

    // A fresh game loads A: it holds the same objects at the same heights and
    // the script in its state, saves A again, and runs on to B.
    ResortGame game;
    std::string error;
    ASSERT_TRUE(QueueTdmSave(scratch_.path() / "a.tdm.save", error)) << error;
    world::World& loaded = game.ApplyQueuedLoad();
    EXPECT_EQ(Positions(*loaded.objects()), positions_a);
    ASSERT_NE(loaded.script(), nullptr);
    EXPECT_EQ(loaded.script()->current_state, script_state_a);
    EXPECT_EQ(loaded.state, script_state_a) << "the world's own record of the state";
    // The circuits are no part of a save: the loaded world has the
    // scenario's own again, for the vehicles that ride them.
    EXPECT_EQ(world::World::CircuitPointCount(loaded, 0), 2u);
    EXPECT_EQ(world::World::CircuitPointCount(loaded, 1), 3u);
    EXPECT_TRUE(SameSave(Save("a2.tdm.save"), saved_a, "loaded_a"));
    foundation::GameSrand(7);
    game.Frames(100);
    EXPECT_TRUE(SameSave(Save("b2.tdm.save"), saved_b, "loaded_b"));
}

}  // namespace
}  // namespace tdm::savegame
