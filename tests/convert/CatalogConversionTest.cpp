// The catalogue documents from building lists read from inline texts and
// hand-made footprint grids: the index and its ids, every kind's document,
// footprints, the key rules, and the all-or-nothing writing.
#include "convert/CatalogConversion.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using Json = nlohmann::json;

// The text is given in plain form here; only the file that ConvertCatalog reads has its bytes
// inverted. A parse failure marks the test as failed but does not stop it, so the caller goes on
// with whatever the list holds by then.
BuildingList Parse(std::string_view text) {
    BuildingList list;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a list.
    EXPECT_TRUE(ParseBuildingList(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), list,
                                  error))
        << error;
    return list;
}

// A grid of the given size whose cells are all 0.
FootprintGrid Grid(std::string key, std::uint32_t width, std::uint32_t height) {
    FootprintGrid grid;
    grid.key = std::move(key);
    grid.width = width;
    grid.height = height;
    // The cell array has its full size whatever width and height say, so a test can set a cell
    // that lies beyond the building's own area.
    grid.cells.assign(kFootprintGridCellCount, 0);
    return grid;
}

// Cells lie layer by layer, then row by row, 25 to a row and 25 rows to a layer: layer 1, row 3,
// column 4 is (1 * 25 + 3) * 25 + 4 = 704. The indices are not range-checked, and the reference
// holds only while the grid's cells are not reassigned.
std::uint32_t& Cell(FootprintGrid& grid, int layer, int row, int column) {
    return grid.cells[static_cast<std::size_t>((layer * 25 + row) * 25 + column)];
}

// One entry of every kind, with the edge values the documents must keep.
constexpr std::string_view kOneOfEach = R"(
"COMFAM_FOOD" "Food" "COM_CHIPS" "Chips" "FOOD" "HOURS_DAY" "9" "17.5"
"DESIRE_HUNGER" "Faim )" "\xE9" R"(" "HUNGER_COMFAM" "FOOD"
"STAFF_COOK" "Cook" "F" "100" "CookSpr" "cook.scr" "Menu" "110" "3" "0.1" "0.5" "8" "18"
"EVENT_PARTY" "PARTY_COST" "100" "PARTY_DEF_PRICE" "5" "PARTY_MALE_INTENSITY" "0.5" "PARTY_FEMALE_INTENSITY" "0.25"
"BEER_LAGER" "LAGER_EFFECT" "VANDAL" "LAGER_PRICE" "2.5" "LAGER_BASECOST" "1"
"FINE_LITTER" "LITTER_COST" "25"
"VEHICLE_BOAT" "BOAT_NAME" "Boat" "BOAT_SPRITE" "boat" "BOAT_MOVETYPE" "POINTS" "BOAT_GRIDWIDTH" "1"
"BOAT_GRIDHEIGHT" "1" "BOAT_STAFF" "COOK"
"TABLE_PICNIC" "PICNIC_NAME" "Picnic" "PICNIC_TABLE_SPRITE" "ptable" "PICNIC_CHAIR_SPRITE" "pchair"
"PICNIC_GRIDWIDTH" "2" "PICNIC_GRIDHEIGHT" "2" "PICNIC_CAPACITY" "1" "PICNIC_NUM_CHAIRPOS_PTS" "1"
"PICNIC_CHAIRPOS_X" "1" "PICNIC_CHAIRPOS_Y" "0.5" "PICNIC_CHAIR_DIRECTION" "SW" "PICNIC_CHAIR_NUM_WALKPNT" "0"
"PICNIC_WAITER_SERVE_POINT_X" "2" "PICNIC_WAITER_SERVE_POINT_Y" "3" "PICNIC_WAITER_SPRITE" "Waiter"
"SCENERY_PALM" "PALM_NAME" "Palm" "PALM_SPRITE" "palm" "PALM_MENU" "Plants )" "\x80" R"(" "PALM_GRIDWIDTH" "1"
"PALM_GRIDHEIGHT" "1" "PALM_BUILDON" "PATH" "PALM_CATEGORY" "TREES"
"BUILD_BAR1" "BAR1_NAME" "Bar" "BAR1_SPRITE" "Bar1" "BAR1_GRIDWIDTH" "3" "BAR1_GRIDHEIGHT" "2"
"BAR1_BUILDON" "WATER" "BAR1_CATEGORY" "Food" "BAR1_COMMODITY" "CHIPS" "3" "2.5" "1" "4" "1" "0.1"
"BAR1_EVENT" "PARTY" "BAR1_EVENT" "PARTY" "BAR1_STAFF" "COOK" "BAR1_MENU" "BarMenu"
"BAR1_ANIMSPRITE" "Flag" "1" "2" "3" "4" "5" "6" "7" "8" "1"
)";

// GoogleTest builds a new fixture for each test, so the schemas are loaded again every time and no
// test sees another's registry.
class CatalogDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp skips the test body, so no test runs against a registry without
        // its schemas.
        ASSERT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
    }

    // Needed by the calls that write. BuildCatalogDocuments takes no registry, so schema errors
    // can only come from WriteCatalogDocuments and ConvertCatalog.
    json_schema::Registry registry_;
};

TEST_F(CatalogDocuments, AnEmptyListWritesTheIndexAndTheDesireSlots) {
    test::MemorySink sink;
    int count = -1;
    std::string error;
    ASSERT_TRUE(WriteCatalogDocuments(BuildingList{}, {}, sink, registry_, count, error)) << error;
    // One index and 26 desire slots: the slots are written even when the list has no entries at
    // all.
    EXPECT_EQ(count, 27);
    ASSERT_EQ(sink.order.size(), 27u);
    EXPECT_EQ(sink.order.front(), "catalog/index.json");
    const Json index = Json::parse(sink.files.at("catalog/index.json"));
    ASSERT_EQ(index.size(), 15u);
    EXPECT_EQ(index["desire_slots"].size(), 26u);
    EXPECT_EQ(index["desire_slots"][0], "accommodation");
    EXPECT_EQ(index["desire_slots"][25], "scared");
    EXPECT_TRUE(index["buildings"].empty());
    // script_name is optional: this slot carries one that differs from its id, while the sleep
    // document leaves the member out altogether.
    EXPECT_EQ(Json::parse(sink.files.at("catalog/desire_slots/intimacy.json"))["script_name"], "HardSex");
    EXPECT_FALSE(Json::parse(sink.files.at("catalog/desire_slots/sleep.json")).contains("script_name"));
}

TEST_F(CatalogDocuments, OneEntryOfEveryKindMatchesTheGoldenDocuments) {
    const BuildingList list = Parse(kOneOfEach);
    // The size has to equal BAR1_GRIDWIDTH and BAR1_GRIDHEIGHT in the list, 3 by 2, or the
    // footprint is refused.
    FootprintGrid grid = Grid("BAR1", 3, 2);
    Cell(grid, 0, 1, 1) = 0x10;        // building
    // Row 3, column 4 is the last corner of the area read for a 3 by 2 building, which is two
    // cells larger each way: 4 rows of 5 columns.
    Cell(grid, 1, 3, 4) = 0x1000'0001;  // path, terrain 1
    Cell(grid, 2, 0, 0) = 7;
    // The largest value a 32-bit cell can hold; a conversion through a signed type would turn it
    // into -1.
    Cell(grid, 3, 2, 3) = 0xFFFF'FFFF;
    test::MemorySink sink;
    int count = 0;
    std::string error;
    ASSERT_TRUE(WriteCatalogDocuments(list, std::vector{grid}, sink, registry_, count, error)) << error;
    // The index, one document for each of the 12 kinds in the list, and the 26 desire slots make
    // 39.
    EXPECT_EQ(count, 1 + 12 + 26);
    for (const std::string path :
         {"catalog/index.json", "catalog/commodity_families/food.json", "catalog/commodities/chips.json",
          "catalog/opening_hours/day.json", "catalog/desires/hunger.json", "catalog/staff/cook.json",
          "catalog/events/party.json", "catalog/beers/lager.json", "catalog/fines/litter.json",
          "catalog/vehicles/boat.json", "catalog/tables/picnic.json", "catalog/scenery/palm.json",
          "catalog/buildings/bar1.json"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(sink.files.contains(path));
        // The comparison is on the file's text and not on parsed JSON, so a change in member
        // order, indentation or number format fails here too.
        EXPECT_EQ(sink.files.at(path), test::ReadFileBytes(std::string(TDM_GOLDEN_DIR) + "/" + path));
    }
    const Json building = Json::parse(sink.files.at("catalog/buildings/bar1.json"));
    // The document holds just the area read, not the 25 by 25 grid: height 2 gives 4 rows and
    // width 3 gives 5 columns in each layer.
    const Json& layers = building["footprint"]["layers"];
    for (const char* layer : {"placement", "work", "depth", "body"}) {
        ASSERT_EQ(layers[layer].size(), 4u) << layer;
        for (const Json& row : layers[layer]) {
            EXPECT_EQ(row.size(), 5u) << layer;
        }
    }
    // One BUILDON word can stand for several terrains: WATER in the list becomes two entries.
    EXPECT_EQ(building["build_on"], Json::parse(R"(["shallow_water", "deep_sea"])"));
    EXPECT_EQ(building["behavior"], "bar");
}

TEST_F(CatalogDocuments, TheWritingIsAllOrNothingUntilTheSinkRefuses) {
    const BuildingList list = Parse(kOneOfEach);
    std::string error;
    int count = -1;
    {
        // The fifth document in writing order is the desire.
        test::MemorySink sink;
        sink.failing_write = "catalog/desires/hunger.json";
        // No grids are passed although the list has a building: a missing footprint is not an
        // error, and the run gets as far as writing.
        EXPECT_FALSE(WriteCatalogDocuments(list, {}, sink, registry_, count, error));
        // On a refused write, count is the number of documents already written, and those four
        // stay in the sink.
        EXPECT_EQ(count, 4);
        EXPECT_EQ(sink.order.size(), 4u);
        EXPECT_EQ(error, "mem:catalog/desires/hunger.json: cannot write");
    }
    {
        BuildingList bad = list;
        // The empty name breaks the staff schema. The index comes first in writing order, yet the
        // sink stays empty, which shows that every document is validated before the first write.
        bad.staff[0].name.clear();
        test::MemorySink sink;
        EXPECT_FALSE(WriteCatalogDocuments(bad, {}, sink, registry_, count, error));
        // The 4 left by the block above is replaced: a refusal before writing sets count to 0.
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(sink.order.empty());
        // rfind with position 0 tests for a prefix; the rest of the message is the validator's own
        // wording and is left open.
        EXPECT_EQ(error.rfind("catalog/staff/cook.json: tdm.staff schema:", 0), 0u) << error;
    }
    {
        BuildingList bad = list;
        // JSON has no infinity, and the JSON library would write null for it. The value is refused
        // while the documents are built, so the message names the key and field instead of a
        // document path.
        bad.beers[0].price = std::numeric_limits<float>::infinity();
        test::MemorySink sink;
        EXPECT_FALSE(WriteCatalogDocuments(bad, {}, sink, registry_, count, error));
        EXPECT_TRUE(sink.order.empty());
        EXPECT_EQ(error, "catalog: LAGER price is not a finite number");
    }
}

TEST_F(CatalogDocuments, RefusesWhatTheGameCouldNotLoad) {
    struct Case {
        std::string_view name;
        std::string text;
        std::vector<FootprintGrid> grids;
        std::string error;
    };
    // A building needs opening hours and a commodity family in the list. This text supplies both,
    // so the building cases get past that check and reach the error they are meant for.
    const std::string base = R"("COMFAM_F" "F" "HOURS_D" "1" "2" )";
    FootprintGrid outside = Grid("B", 3, 2);
    // For a 3 by 2 building rows 0 to 3 are read, so row 4 is the first one outside. Only a
    // nonzero cell there is refused; the zeros that fill the rest of the grid are accepted.
    Cell(outside, 1, 4, 0) = 1;
    // Ids are the keys in lower case, so Palm and PALM would both claim palm.json and are refused.
    // Grid keys are compared with case, so BAR1 does not find bar1. The hour 1e39 is above the
    // largest float, about 3.4e38, and becomes infinity.
    const std::vector<Case> cases = {
        {"keys that differ only in case", R"("SCENERY_PALM" "SCENERY_Palm")", {},
         "catalog: scenery keys differ only in case: Palm"},
        {"a key that is not a content key", R"("BEER_Lager-1")", {},
         "catalog: beers key is not a content key: \"Lager-1\""},
        {"an empty key", R"("BEER_")", {}, "catalog: beers key is empty"},
        {"an accented key", "\"FINE_CAF\xC9\"", {}, "catalog: fines key is not a content key: \"CAF\xC9\""},
        {"a sprite with a blank", base + R"("BUILD_BAR1" "BAR1_SPRITE" "Bar 1")", {},
         "catalog: BAR1 sprite is not a content key: \"Bar 1\""},
        {"a building without opening hours", R"("COMFAM_F" "F" "BUILD_B")", {},
         "catalog: no opening hours or commodity family for B"},
        {"a vehicle without MOVETYPE", R"("VEHICLE_CART")", {}, "catalog: vehicle without MOVETYPE: CART"},
        {"a staff type without sprite", R"("STAFF_A" "A" "M" "1" "" "s" "m" "1" "1" "1" "1" "1" "1")", {},
         "catalog: A sprite is empty"},
        {"an empty anim sprite", base + R"("BUILD_B" "B_ANIMSPRITE" "" "1" "2" "3" "4" "5" "6" "7" "8" "0")", {},
         "catalog: B anims sprite is empty"},
        {"a grid keyed in another case", base + R"("BUILD_bar1")", {Grid("BAR1", 1, 1)},
         "catalog: footprint of an unrecognized building: BAR1"},
        {"two grids for one building", base + R"("BUILD_B")", {Grid("B", 0, 0), Grid("B", 0, 0)},
         "catalog: second footprint of B"},
        {"a grid of another size", base + R"("BUILD_B" "B_GRIDWIDTH" "3" "B_GRIDHEIGHT" "2")", {Grid("B", 3, 3)},
         "catalog: footprint size differs from the building: B"},
        {"a cell outside the area read", base + R"("BUILD_B" "B_GRIDWIDTH" "3" "B_GRIDHEIGHT" "2")", {outside},
         "catalog: footprint cell outside the area the engine reads: B"},
        {"an infinite hour", R"("HOURS_D" "1e39" "2")", {}, "catalog: D open is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CatalogDocument> documents;
        std::string error;
        // Parse reports its own failures, so each text must be a valid list and the error has to
        // come from building the documents.
        EXPECT_FALSE(BuildCatalogDocuments(Parse(c.text), c.grids, documents, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(CatalogDocuments, KeysKeepTheOrderOfTheList) {
    std::vector<CatalogDocument> documents;
    std::string error;
    ASSERT_TRUE(BuildCatalogDocuments(Parse(R"("FINE_ZED" "FINE_ALPHA" "FINE_SECURITY_X" "SCENERY_ZED")"), {},
                                      documents, error))
        << error;
    // documents[0] is the index. Its ids are in list order, not sorted, and keys need to be unique
    // only within a kind: ZED is both a fine and a piece of scenery.
    EXPECT_EQ(documents[0].document["fines"], nlohmann::ordered_json::parse(R"(["zed", "alpha", "security_x"])"));
    EXPECT_EQ(documents[0].document["scenery"], nlohmann::ordered_json::parse(R"(["zed"])"));
}

// The step's inputs, read in order: the building list, then the executable
// (found without regard to case); nothing is written and count is left alone
// while an input fails. The fixture installation's run is an end-to-end test.
TEST_F(CatalogDocuments, TheStepReadsTheListBeforeTheExecutable) {
    // The step expects the list with all bits of each byte inverted. Inversion undoes itself, so
    // applying it to plain text gives the stored form: a quote, 0x22, becomes 0xDD.
    const auto inverted = [](std::string_view text) {
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        for (std::uint8_t& byte : bytes) {
            // The operator ~ promotes the byte to int, giving -35 for 0x22; the cast keeps the low
            // eight bits, 0xDD.
            byte = static_cast<std::uint8_t>(~byte);
        }
        return bytes;
    };
    const std::string list(kBuildingListPath);
    // Each case gets one step further than the one before, except the last, whose executable is
    // empty. In the MZ case the 64 bytes fill a DOS header whose PE offset is 0xFFFFFFFF, far past
    // the end of the file.
    const struct {
        std::vector<test::MemorySource::File> files;
        std::string error;
    } cases[] = {
        {{}, "Data/Script/BuildingList.lde not found in mem:"},
        {{{list, inverted("\"BUILD_")}}, "BuildingList.lde: odd number of quotes"},
        {{{list, inverted(kOneOfEach)}}, "Lidoria.exe not found in mem:"},
        {{{list, inverted(kOneOfEach)}, {"LIDORIA.EXE", std::string("MZ") + std::string(62, '\xFF')}}, "mem:LIDORIA.EXE: no PE header"},
        {{{list, inverted(kOneOfEach)}, {"Lidoria.exe", ""}}, "mem:Lidoria.exe: not an MZ executable"},
    };
    for (const auto& c : cases) {
        const test::MemorySource source(c.files);
        test::MemorySink sink;
        int count = -1;
        std::string error;
        EXPECT_FALSE(ConvertCatalog(source, sink, registry_, count, error));
        EXPECT_EQ(error, c.error);
        // A failing input leaves count as the caller set it, unlike a refused document, which sets
        // it to 0.
        EXPECT_EQ(count, -1) << c.error;
        EXPECT_TRUE(sink.order.empty()) << c.error;
    }
}

TEST(BuildingBehaviorTest, FollowsTheKey) {
    // Starting with BAR is not enough: BAR2 gives bar but BAR3 gives none. Case counts as well:
    // Jetty gives none, while JETTY_A and SMALLJETTY give jetty.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"BAR2", "bar"},       {"POOLBAR", "bar"},   {"JETTY_A", "jetty"},  {"SMALLJETTY", "jetty"},
        {"Jetty", "none"},     {"BAR3", "none"},     {"HOTEL", "hotel"},    {"SECURITY_POST", "security_post"},
        {"GENSTORE", "general_store"},
    };
    for (const auto& [key, name] : cases) {
        EXPECT_EQ(BuildingBehaviorName(BuildingBehaviorOfKey(key)), name) << key;
    }
    // Numbers that stand for no behavior, negative ones included, give the name none and not an
    // error.
    EXPECT_EQ(BuildingBehaviorName(31), "none");
    EXPECT_EQ(BuildingBehaviorName(-1), "none");
}

}  // namespace
}  // namespace tdm::convert
