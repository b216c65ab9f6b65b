/*
 * Checks how 32-bit cell flag words are split into named bit fields and put together again. Two
 * JSON shapes are covered: run lists per layer for a list of cells (FlagsToCellState and
 * CellStateToFlags) and one object per footprint cell (CellFlagsToJson and CellFlagsFromJson).
 * Both rest on the table from CellStateLayerNames, which gives a field its name, mask and place in
 * the output. The first test spells that table out by hand, because AllZeroExcept takes its names
 * from the table itself and would follow an added layer without complaint.
 */
#include "content/MapCellState.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tdm::content {
namespace {

using Json = nlohmann::json;

// The runs of every layer but the named ones are a single run of zeros.
Json AllZeroExcept(std::size_t cells, const Json& layers) {
    Json expected = Json::object();
    for (const CellStateLayer& layer : CellStateLayerNames()) {
        const std::string name(layer.name);
        expected[name] = layers.contains(name) ? layers[name] : Json::array({{cells, 0}});
    }
    return expected;
}

// The masks do not overlap and together cover all 32 bits, which is what lets a word survive a
// round trip whole. Comparing ordered vectors also catches two rows that changed places.
TEST(MapCellStateTest, LayerTableHasTheDocumentNamesAndMasksInOrder) {
    const std::vector<std::pair<std::string, std::uint32_t>> expected = {
        {"terrain", 0xF},         {"building", 0x10},        {"border", 0x20},        {"border_blocked", 0x40},
        {"around_building", 0x80}, {"beach", 0x100},          {"margin", 0x200},       {"unnamed", 0x400},
        {"built", 0x800},         {"grass", 0x7000},         {"blocked", 0x8000},     {"neighbours", 0xFF0000},
        {"surface", 0xF000000},   {"path", 0x10000000},      {"free_deep", 0x20000000}, {"free_shallow", 0x40000000},
        {"free_land", 0x80000000}};
    std::vector<std::pair<std::string, std::uint32_t>> actual;
    for (const CellStateLayer& layer : CellStateLayerNames()) {
        actual.emplace_back(std::string(layer.name), layer.mask);
    }
    EXPECT_EQ(actual, expected);
}

TEST(MapCellStateTest, ExtractAndInsertShiftAndMask) {
    const CellStateLayer& grass = CellStateLayerNames()[9];
    const CellStateLayer& neighbours = CellStateLayerNames()[11];
    // 0xFFFF5FFF & 0x7000 is 0x5000, and shifted right by 12 that gives 5; the set bits around the
    // field must not leak in.
    EXPECT_EQ(ExtractCellLayer(0xFFFF5FFFu, grass), 5u);
    EXPECT_EQ(ExtractCellLayer(0x00AB0000u, neighbours), 0xABu);
    EXPECT_EQ(InsertCellLayer(5, grass), 0x5000u);
    EXPECT_EQ(InsertCellLayer(0x1FF, neighbours), 0xFF0000u);  // the ninth bit is dropped
}

TEST(MapCellStateTest, FlagsBecomeMaximalRunsAndComeBack) {
    // 0x11 carries terrain 1 and building 1, 0x01 terrain 1 alone. Terrain therefore stays one run
    // of 3, while building splits into a run of 2 ones and a run of 1 zero.
    const Json flags = {0x11, 0x11, 0x01};
    const nlohmann::ordered_json cell_state = FlagsToCellState(flags);
    EXPECT_EQ(Json(cell_state), AllZeroExcept(3, {{"terrain", {{3, 1}}}, {"building", {{2, 1}, {1, 0}}}}));
    // Output order is the table order.
    EXPECT_EQ(cell_state.begin().key(), "terrain");
    // Order can be checked on the ordered_json alone; plain Json sorts its keys, so the comparison
    // above says nothing about it.
    EXPECT_EQ((--cell_state.end()).key(), "free_land");
    EXPECT_EQ(CellStateToFlags(Json(cell_state)), flags);

    // Every bit survives the round trip, fractions are cut.
    const Json wide = {0xFFFFFFFFu, 0u, 0x80000201u, 0x80000201u, 7.9};
    EXPECT_EQ(CellStateToFlags(Json(FlagsToCellState(wide))), Json({0xFFFFFFFFu, 0u, 0x80000201u, 0x80000201u, 7u}));
}

TEST(MapCellStateTest, EmptyInputsGiveEmptyOutputs) {
    // An empty map still names every layer, each with an empty run list, whereas an object without
    // layers reads back as zero cells.
    Json empty_lists = Json::object();
    for (const CellStateLayer& layer : CellStateLayerNames()) {
        empty_lists[std::string(layer.name)] = Json::array();
    }
    EXPECT_EQ(Json(FlagsToCellState(Json::array())), empty_lists);
    EXPECT_EQ(CellStateToFlags(Json::object()), Json::array());
}

TEST(MapCellStateTest, CellStateRunsAreInsertedIntoTheirLayer) {
    struct Case {
        const char* what;
        Json cell_state;
        Json flags;
    };
    // Worked values: 17 is 0x11, and its low four bits are 1. Terrain covers 8 cells and path 10,
    // so cells 8 and 9 hold 0x10000000 alone. The run {2.7, 3.9} becomes 2 cells of 3, and 3
    // shifted by 24 is 0x3000000.
    const Case cases[] = {
        {"only the low four bits of terrain count", {{"terrain", {{2, 17}}}}, {1, 1}},
        {"grass and neighbours", {{"grass", {{1, 5}}}, {"neighbours", {{1, 255}}}}, {0xFF5000}},
        {"the longest layer sets the length",
         {{"terrain", {{8, 2}}}, {"path", {{10, 1}}}},
         {0x10000002, 0x10000002, 0x10000002, 0x10000002, 0x10000002, 0x10000002, 0x10000002, 0x10000002,
          0x10000000, 0x10000000}},
        {"other names are ignored", {{"height", {{3, 1}}}, {"beach", {{1, 1}}}}, {0x100}},
        {"fractional counts and values are cut", {{"surface", {{2.7, 3.9}}}}, {0x3000000, 0x3000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CellStateToFlags(c.cell_state), c.flags);
    }
}

// A corrupt count must fail before the list is grown to it.
TEST(MapCellStateTest, RunCountsBeyondTheBoundOrNegativeAreRefused) {
    const std::string message = "cell_state path: runs cover more than 1048576 cells";
    // The first count is 2^32, which would wrap to 0 in 32 bits. The last case keeps each run
    // within the bound and breaks it with the sum, 1048576 + 1, so the total over a layer is what
    // counts.
    const Json cases[] = {
        {{"path", {{4294967296.0, 1}}}},
        {{"path", {{-1, 1}}}},
        {{"path", {{-0.5 - 1e9, 1}}}},
        {{"path", {{1048576, 0}, {1, 1}}}},
    };
    for (const Json& cell_state : cases) {
        SCOPED_TRACE(cell_state.dump());
        try {
            (void)CellStateToFlags(cell_state);
            // Without this a call that returns normally would pass, since the check sits in the
            // handler.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(MapCellStateTest, FootprintCellObjectsPackIntoOneWord) {
    struct Case {
        Json cell;
        std::uint32_t word;
    };
    // Members are cut to an integer, shifted and masked: blocked 0x8000 with built 0x800 makes
    // 0x8800, and true with 2.9 gives 0x80000000 plus 2 << 12. An unknown member such as extra
    // adds nothing.
    const Case cases[] = {
        {Json::object(), 0},
        {{{"margin", 1}}, 0x200},
        {{{"blocked", 1}, {"built", 1}, {"extra", 3}}, 0x8800},
        {{{"terrain", 31}}, 0xF},  // wider than its field: the high bits are lost
        {{{"free_land", true}, {"grass", 2.9}}, 0x80002000},
        {{{"terrain", 15}, {"building", 1}, {"border", 1}, {"border_blocked", 1}, {"around_building", 1},
          {"beach", 1}, {"margin", 1}, {"unnamed", 1}, {"built", 1}, {"grass", 7}, {"blocked", 1},
          {"neighbours", 255}, {"surface", 15}, {"path", 1}, {"free_deep", 1}, {"free_shallow", 1},
          {"free_land", 1}},
         0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.dump());
        EXPECT_EQ(CellFlagsFromJson(c.cell), c.word);
    }
}

TEST(MapCellStateTest, FootprintCellOfTheWrongTypeFailsWithTheLibraryError) {
    // A cell that is no object fails on the lookup with error 306, a member of the wrong type on
    // its conversion with 302. Sorted by name, beach would come before terrain and the last
    // message would speak of an array.
    const std::pair<Json, std::string> cases[] = {
        {Json(5), "[json.exception.type_error.306] cannot use value() with number"},
        {Json::array({1}), "[json.exception.type_error.306] cannot use value() with array"},
        {Json(nullptr), "[json.exception.type_error.306] cannot use value() with null"},
        {{{"margin", "1"}}, "[json.exception.type_error.302] type must be number, but is string"},
        // Of several bad members the first in layer order decides, not the first by name.
        {{{"terrain", "x"}, {"beach", Json::array()}},
         "[json.exception.type_error.302] type must be number, but is string"},
    };
    for (const auto& [cell, message] : cases) {
        SCOPED_TRACE(cell.dump());
        try {
            (void)CellFlagsFromJson(cell);
            ADD_FAILURE() << "no error";
        } catch (const nlohmann::json::exception& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(MapCellStateTest, WordsBecomeCellObjectsOfTheirNonZeroLayers) {
    EXPECT_EQ(CellFlagsToJson(0).dump(), "{}");
    // 0x80000201 is free_land, margin and terrain 1. Leaving out the zero layers loses nothing,
    // because an absent member reads back as 0.
    EXPECT_EQ(CellFlagsToJson(0x80000201u).dump(), R"({"terrain":1,"margin":1,"free_land":1})");
    for (const std::uint32_t word : {0x12345678u, 0xFFFFFFFFu, 0x00FF7000u}) {
        EXPECT_EQ(CellFlagsFromJson(Json(CellFlagsToJson(word))), word);
    }
}

}  // namespace
}  // namespace tdm::content
