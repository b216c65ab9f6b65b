// The world, player, map and view sections of a played world: the fixture
// scenario s1 after 200 frames is written, read into a scratch world record,
// a new grid and a new map view, and written again byte for byte; a failed
// map read changes no cell; and a document holding the sections, in its
// stored form, passes the embedded "tdm.save" schema and python3-jsonschema.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/LaunchOptions.h"
#include "foundation/SchemaSet.h"
#include "foundation/TextConversion.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "object/Grid.h"
#include "object/GridSection.h"
#include "render/map/MapView.h"
#include "render/map/MapViewSection.h"
#include "render/map/ScopedHeadless.h"
#include "render/map/ScopedMapViewFactory.h"
#include "save/SaveForms.h"
#include "support/TestSupport.h"
#include "world/World.h"
#include "world/WorldSection.h"
#include "world/script/WorldScript.h"
#include "world/support/HeadlessWorld.h"

namespace tdm::render {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The building definitions' keys stand for the catalogue: index i is key i.
struct Contexts {
    explicit Contexts(const world::World& world) {
        for (const content::BuildingDefinition& definition : world.params()->buildings) {
            keys.push_back(definition.key);
        }
        write.to_utf8 = [](std::string_view text) {
            return foundation::EngineTextToUtf8(text, foundation::CodePage::Windows1252);
        };
        write.building_key = [this](std::int32_t index) {
            return index >= 0 && static_cast<std::size_t>(index) < keys.size() ? keys[static_cast<std::size_t>(index)]
                                                                                : std::string();
        };
        read.to_engine_text = [](std::string_view utf8, std::string& out) {
            return foundation::WideToCodePage(foundation::CodePage::Windows1252, foundation::Utf8ToWide(utf8), out);
        };
        read.building_index = [this](std::string_view key) {
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (keys[i] == key) {
                    return static_cast<std::int32_t>(i);
                }
            }
            return -1;
        };
    }
    std::vector<std::string> keys;
    world_save::WriteContext write;
    world_save::ReadContext read;
};

struct Sections {
    const world::WorldRecord* world;
    std::int32_t script_state;
    const world::Player* player;
    const object::Grid* grid;
    const MapView* view;
};

// "world", "player", "map" and "view" of a document, in the writer's order.
ordered_json WriteSections(const Sections& from, const world_save::WriteContext& context) {
    ordered_json document = ordered_json::object();
    std::string error;
    EXPECT_TRUE(world::WriteWorld(*from.world, from.script_state, context, document["world"], error)) << error;
    world::WritePlayerSection(*from.player, document["player"]);
    EXPECT_TRUE(object::WriteMapSection(*from.grid, document["map"], error)) << error;
    EXPECT_TRUE(WriteViewSection(*from.view, document["view"], error)) << error;
    return document;
}

TEST(WorldSectionsRoundTripTest, APlayedWorldReadsBackAndWritesTheSameBytes) {
    test::ScopedHeadless headless;
    test::ScopedMapViewFactory factory;
    world::testing::HeadlessWorld::Options options;
    options.fake_parts = false;
    world::testing::HeadlessWorld headless_world(options);
    world::World& world = headless_world.Build("s1");
    for (int frame = 0; frame < 200; ++frame) {
        headless_world.Frame();
    }
    auto* view = dynamic_cast<MapView*>(world.map_view());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(world.grid(), nullptr);
    ASSERT_NE(world.script(), nullptr);
    // Blocks waiting to be rebuilt, so that the queue is written too.
    view->cache().EnqueueRebuildBlocks({3, 40, 41});
    const Contexts contexts(world);
    const ordered_json first = WriteSections(
        {&world, world.script()->current_state, world.player(), world.grid(), view}, contexts.write);
    const std::string text = first.dump();
    EXPECT_GT(world.clock.game_time, 0.0f);
    EXPECT_EQ(first["view"]["burn_queue"].size(), 3u);

    // Into fresh records: a scratch world, a grid of the same size and areas,
    // a view that is not constructed.
    const json parsed = json::parse(text);
    std::unique_ptr<world::World> record = world::World::ProbeRecord();
    std::uint32_t script_state = 0;
    world::Player player;
    object::Grid grid(world.grid()->width(), world.grid()->height(), world.grid()->cell_size());
    game::GameContext::Get().grid = world.grid();
    for (const object::GridArea& area : world.grid()->beach_areas()) {
        grid.AddBeachArea({{}, 0, 0, 0, 0, !area.closed});
    }
    for (const object::GridArea& area : world.grid()->sea_areas()) {
        grid.AddSeaArea({{}, 0, 0, 0, 0, !area.closed});
    }
    MapView other;
    std::vector<std::int32_t> blocks;
    std::string error;
    ASSERT_TRUE(world::ReadWorld(parsed["world"], contexts.read, *record, script_state, error)) << error;
    ASSERT_TRUE(world::ReadPlayerSection(parsed["player"], player, error)) << error;
    ASSERT_TRUE(object::ReadMapSection(parsed["map"], grid, error)) << error;
    ASSERT_TRUE(ReadViewSection(parsed["view"], other, blocks, error)) << error;
    other.cache().EnqueueRebuildBlocks(blocks);
    const ordered_json second = WriteSections(
        {record.get(), static_cast<std::int32_t>(script_state), &player, &grid, &other}, contexts.write);
    EXPECT_EQ(second.dump(), text);

    // A map whose last height is out of range changes no cell of the grid.
    json broken = parsed["map"];
    broken["heights"].back() = 70000;
    for (object::GridCell& cell : grid.cells()) {
        cell.flags ^= 0x5A5A5A5Au;
    }
    const std::vector<object::GridCell> before = grid.cells();
    const std::int32_t island_before = grid.island_size() + 1;
    grid.set_island_size(island_before);
    EXPECT_FALSE(object::ReadMapSection(broken, grid, error));
    EXPECT_EQ(error, "map.heights: 70000 is not a word");
    EXPECT_EQ(grid.island_size(), island_before);
    for (std::size_t i = 0; i < before.size(); ++i) {
        ASSERT_EQ(grid.cells()[i].flags, before[i].flags) << i;
        ASSERT_EQ(grid.cells()[i].height, before[i].height) << i;
    }

    // A whole document around the sections, packed into its stored form.
    ordered_json document = {{"format", "tdm.save"}, {"version", 2}};
    document["header"] = {{"saved_at", 1790841600u}, {"scenario", "s1"}, {"sandbox", false},
                          {"title_text", "s1"}, {"day", world.clock.game_day}, {"day_time", 1.5},
                          {"cash", 25000.0}, {"guests", 0},
                          {"packs", {{{"id", "base"}, {"content_version", "1"}, {"pack_hash", std::string(64, 'a')}}}},
                          {"converted_from", nullptr}};
    for (const char* section : {"world", "player", "map"}) {
        document[section] = first[section];
    }
    document["objects"] = ordered_json::array();
    document["managers"] = ordered_json::object();
    document["view"] = first["view"];
    save::PackMapCellState(document);
    ASSERT_TRUE(document["map"].contains("cell_state"));
    const json_schema::Registry* registry = nullptr;
    ASSERT_TRUE(json_schema::EmbeddedSchemaRegistry(registry, error)) << error;
    EXPECT_TRUE(json_schema::ValidateAgainstSchema(*registry, "tdm.save", document, error)) << error;
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_SAVE_VERDICTS_SCRIPT, TDM_SCHEMA_DIR}, document.dump() + "\n",
                                    {"valid"}, "python3-jsonschema");
    // The schema sees the sections: a world whose day is a text is refused.
    document["world"]["game_day"] = "twelve";
    EXPECT_FALSE(json_schema::ValidateAgainstSchema(*registry, "tdm.save", document, error));
    EXPECT_NE(error.find("game_day"), std::string::npos) << error;
}

}  // namespace
}  // namespace tdm::render
