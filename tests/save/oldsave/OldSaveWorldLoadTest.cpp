// The fixture resorts converted into save documents and loaded by the game's
// load queue into the headless world of the world tests' pack (given its
// campaign list), with the real object classes: the world holds the clock,
// the cash, the objects and the guests the emitter wrote.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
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
#include "guest/Guest.h"
#include "object/Manager.h"
#include "render/map/MapView.h"
#include "render/map/ScopedHeadless.h"
#include "render/map/ScopedMapViewFactory.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"
#include "save/ContentKey.h"
#include "save/SaveOrigin.h"
#include "save/oldsave/OldSaveConversion.h"
#include "save/oldsave/OldSaveFile.h"
#include "savegame/LoadQueue.h"
#include "savegame/QueuedLoad.h"
#include "staff/ConstructionManager.h"
#include "staff/StaffClasses.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/support/GameObjectClasses.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::convert {
namespace {

using nlohmann::json;

const std::filesystem::path kResortSaves = std::filesystem::path(TDM_OLD_SAVES_DIR) / "saves";
const std::filesystem::path kResortExpect = std::filesystem::path(TDM_OLD_SAVES_DIR) / "expect";

json ReadExpect(const std::string& name) {
    std::ifstream in(kResortExpect / (name + ".json"));
    return json::parse(in, nullptr, false);
}

using world::testing::ScopedPackSprites;

const char* KindOf(std::uint8_t class_id) {
    switch (class_id) {
        case 1:
            return "scenery";
        case 2:
            return "building";
        case 3:
            return "guest";
        case 4:
            return "vehicle";
        case 5:
            return "table";
        case 13:
            return "animal";
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 20:
            return "performer";
        default:
            return "staff";
    }
}

// Converts the resort into the pack of the current directory, writes the
// document beside the test's files and queues it as the game's load menu does.
void ConvertAndQueue(const std::string& name, const std::filesystem::path& directory) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes((kResortSaves / (name + ".dat")).string(), kOldSaveByteLimit, bytes, error))
        << error;
    save::SaveOrigin origin;
    origin.source_file = name + ".dat";
    nlohmann::ordered_json document;
    ASSERT_TRUE(ConvertOldSave(bytes, foundation::ActivePackRoot(), origin, document, error)) << error;
    const std::filesystem::path path = directory / (name + ".tdm.save");
    tdm::test::WriteFileBytes(path, document.dump(1));
    ASSERT_TRUE(savegame::QueueTdmSave(path, error)) << error;
}

// The queued load applied as the game core applies it: prepare, the world
// built for loading of the scenario the save names, World::Load, finish.
world::World& ApplyQueuedLoad(world::testing::HeadlessWorld& headless) {
    std::optional<savegame::QueuedGameLoad> load = savegame::TakeQueuedGameLoad();
    EXPECT_TRUE(load.has_value());
    content::CampaignData campaign;
    std::string error;
    EXPECT_TRUE(content::ReadCampaign(foundation::ActivePackRoot(), campaign, error)) << error;
    const std::vector<std::string>& list = load->sandbox ? campaign.sandbox_order : campaign.campaign_order;
    load->prepare();
    world::World& world =
        headless.Build(list.at(static_cast<std::size_t>(load->scenario_index)).c_str(), true);
    world.Load();
    load->finish();
    return world;
}

std::vector<const object::Base*> ObjectsById(const object::Manager& objects) {
    std::vector<const object::Base*> all;
    for (const std::vector<object::Base*>* list :
         {&objects.buildings(), &objects.guests(), &objects.others()}) {
        all.insert(all.end(), list->begin(), list->end());
    }
    std::sort(all.begin(), all.end(),
              [](const object::Base* a, const object::Base* b) { return a->id < b->id; });
    return all;
}

// A resort converted, queued and loaded into a headless world of the pack
// with the game's classes, map view and sprites, all put back when it goes.
class LoadedResort {
public:
    explicit LoadedResort(const std::string& name) : scratch_("oldsave_world"), headless_(Options()) {
        world::testing::InstallGameObjectClasses();
        ConvertAndQueue(name, scratch_.path());
        if (!::testing::Test::HasFatalFailure()) {
            world_ = &ApplyQueuedLoad(headless_);
        }
    }
    // Null when the conversion or the queue failed (the test has failed).
    const world::World* world() const { return world_; }

private:
    static world::testing::HeadlessWorld::Options Options() {
        world::testing::HeadlessWorld::Options options;
        options.fake_parts = false;
        return options;
    }

    tdm::test::ScratchDirectory scratch_;
    // The game's map view, built headless, for the view section to load into.
    render::test::ScopedHeadless no_window_;
    render::test::ScopedMapViewFactory map_view_;
    ScopedPackSprites sprites_;
    world::testing::HeadlessWorld headless_;
    const world::World* world_ = nullptr;
};

TEST(OldSaveWorldLoadTest, ConvertedResortsLoadIntoTheWorldWithTheEmittedState) {
    tdm::test::LogToStandardError();
    for (const char* name : {"empty", "beach", "variant"}) {
        SCOPED_TRACE(name);
        const LoadedResort resort(name);
        ASSERT_NE(resort.world(), nullptr);
        const world::World& world = *resort.world();
        const json state = ReadExpect(name).at("world_state");

        EXPECT_EQ(world.clock.game_day, state["clock"]["day"].get<std::int32_t>());
        EXPECT_EQ(world.clock.game_time, state["clock"]["game_time"].get<float>());
        EXPECT_EQ(world.clock.day_time, state["clock"]["day_time"].get<float>());
        EXPECT_EQ(world.player()->cash, state["cash"].get<float>());

        const std::vector<const object::Base*> objects = ObjectsById(*world.objects());
        ASSERT_EQ(objects.size(), state["objects"].size());
        EXPECT_EQ(world.objects()->guests().size(), state["guest_count"].get<std::size_t>());
        std::vector<std::u16string> names;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const object::Base& object = *objects[i];
            const json& want = state["objects"][i];
            SCOPED_TRACE(want.dump());
            EXPECT_EQ(KindOf(object.type), want["kind"].get<std::string>());
            EXPECT_EQ(object.id, want["id"].get<std::int32_t>());
            EXPECT_EQ(save::MakeKey(object.name), want["type"].get<std::string>());
            EXPECT_EQ(object.pos.x, want["pos"][0].get<float>());
            EXPECT_EQ(object.pos.y, want["pos"][1].get<float>());
            // The height is the island's ground under the object, set as it is placed.
            EXPECT_EQ(object.state, want["state"].get<std::uint32_t>());
            if (const auto* guest = dynamic_cast<const guest::Guest*>(&object)) {
                names.push_back(guest->display_name);
            }
        }
        std::vector<std::u16string> want_names;
        for (const json& text : state["guest_names"]) {
            const std::string utf8 = text.get<std::string>();
            want_names.emplace_back(utf8.begin(), utf8.end());  // the emitter's names are ASCII
        }
        EXPECT_EQ(names, want_names);
        ASSERT_NE(world.map_view(), nullptr);
        EXPECT_EQ(world.map_view()->CameraX(), state["camera"][0].get<std::int64_t>());
        EXPECT_EQ(world.map_view()->CameraY(), state["camera"][1].get<std::int64_t>());
    }
}

// The crowd's records are not logged: its world holds its 500 buildings,
// 1,500 guests and 3,000 others.
TEST(OldSaveWorldLoadTest, TheCrowdLoadsEveryObject) {
    tdm::test::LogToStandardError();
    const LoadedResort resort("crowd");
    ASSERT_NE(resort.world(), nullptr);
    const json counts = ReadExpect("crowd").at("group_counts");
    const object::Manager& objects = *resort.world()->objects();
    EXPECT_EQ(json::array({objects.buildings().size(), objects.guests().size(), objects.others().size()}),
              counts);
}

}  // namespace
}  // namespace tdm::convert
