/*
 * Feeds building footprints to the parser and checks the stored grid, the error messages and what
 * a failure leaves behind. Footprint builds a valid or deliberately misshapen document, ParseError
 * runs the parser and turns an exception into its text, and the tests then look at the record. The
 * record holds its footprint through a shared pointer, so copies of a record share one grid. A
 * successful parse must therefore install a new grid and leave the old one unchanged.
 */
#include "content/FootprintParser.h"

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/CatalogReader.h"

namespace tdm::content {
namespace {

using Json = nlohmann::json;

// A footprint member with the given size and layer shape; every placement
// cell is {"margin": 1}, every work cell {"built": 1}, depth cells 7 and body
// cells 1.
Json Footprint(Json size, std::size_t rows, std::size_t columns) {
    // With round brackets the library's constructor takes a count and a value, giving an array of
    // that many copies; braces would build a two-element array instead. A count of 0 gives an
    // empty layer.
    const auto layer = [&](const Json& cell) { return Json(rows, Json(columns, cell)); };
    return {{"size", std::move(size)},
            {"layers",
             {{"placement", layer({{"margin", 1}})},
              {"work", layer({{"built", 1}})},
              {"depth", layer(7)},
              {"body", layer(1)}}}};
}

// An empty text means success. The record is passed by reference so that callers can examine it
// after a failure too.
std::string ParseError(BuildingDefinition& record, const Json& footprint) {
    try {
        ParseBuildingFootprint(CatalogReader{}, record, footprint);
    } catch (const std::exception& failure) {
        return failure.what();
    }
    return "";
}

TEST(FootprintParserTest, SizesAndShapesGiveTheirMessages) {
    struct Case {
        Json size;
        std::size_t rows;
        std::size_t columns;
        std::string message;
    };
    // The size is width then height, and the layers carry a border of one cell on each side: {2,
    // 3} needs 3 + 2 = 5 rows of 2 + 2 = 4 columns. The largest side is 23, giving 25. Cases such
    // as {24, 1} with 3 rows of 26 have the matching shape, so nothing but the size test can
    // refuse them.
    const Case cases[] = {
        {{23, 23}, 25, 25, ""},
        {{1, 1}, 3, 3, ""},
        {{2, 3}, 5, 4, ""},
        {{24, 1}, 3, 26, "footprint size"},
        {{1, 24}, 26, 3, "footprint size"},
        {{0, 1}, 3, 2, "footprint size"},
        // Negative sizes are tested as such, not as wrapped unsigned values.
        {{-1, 1}, 3, 1, "footprint size"},
        {{1, -23}, 0, 3, "footprint size"},
        {{-9223372036854775807LL - 1, 1}, 3, 3, "footprint size"},
        {{18446744073709551615ULL, 1}, 3, 3, "footprint size"},
        {{2, 3}, 4, 4, "footprint rows"},
        {{2, 3}, 6, 4, "footprint rows"},
        {{2, 3}, 5, 3, "footprint columns"},
        {{"2", 3}, 5, 4, "[json.exception.type_error.302] type must be number, but is string"},
        {Json::array({2}), 5, 4, "[json.exception.out_of_range.401] array index 1 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.dump() + " " + std::to_string(c.rows) + "x" + std::to_string(c.columns));
        BuildingDefinition record;
        EXPECT_EQ(ParseError(record, Footprint(c.size, c.rows, c.columns)), c.message);
        // The record starts without a footprint, so a failed parse must leave the pointer null and
        // a good one must set it.
        EXPECT_EQ(record.footprint != nullptr, c.message.empty());
    }
}

TEST(FootprintParserTest, CellsOfTheFourLayersAreStoredAndTheRestStaysZero) {
    Json footprint = Footprint({2, 3}, 5, 4);
    // An object without flags is a valid cell and gives 0. In the corner cell two flags are
    // combined into one value, 0x80008000, which has one bit for each.
    footprint["layers"]["placement"][0][0] = Json::object();
    footprint["layers"]["placement"][4][3] = {{"blocked", 1}, {"free_land", 1}};
    // Depth and body cells are plain numbers: 2.9 is cut to 2, and a boolean is taken as a number,
    // so true becomes 1.
    footprint["layers"]["depth"][2][1] = 2.9;
    footprint["layers"]["depth"][2][2] = true;
    footprint["layers"]["body"][1][1] = 4294967295u;
    footprint["layers"]["body"][1][2] = 4294967296u + 5u;  // the low 32 bits
    BuildingDefinition record;
    ASSERT_EQ(ParseError(record, footprint), "");
    const tables::BuildingFootprint& f = *record.footprint;
    EXPECT_EQ(f.width, 2);
    EXPECT_EQ(f.height, 3);
    EXPECT_EQ(f.cells[tables::kFootprintPlacement][0][0], 0u);
    EXPECT_EQ(f.cells[tables::kFootprintPlacement][0][1], 0x200u);
    EXPECT_EQ(f.cells[tables::kFootprintPlacement][4][3], 0x80008000u);
    EXPECT_EQ(f.cells[tables::kFootprintWork][3][2], 0x800u);
    EXPECT_EQ(f.cells[tables::kFootprintDepth][0][0], 7u);
    EXPECT_EQ(f.cells[tables::kFootprintDepth][2][1], 2u);
    EXPECT_EQ(f.cells[tables::kFootprintDepth][2][2], 1u);
    EXPECT_EQ(f.cells[tables::kFootprintBody][1][1], 0xFFFFFFFFu);
    EXPECT_EQ(f.cells[tables::kFootprintBody][1][2], 5u);
    for (std::size_t layer = 0; layer < tables::kFootprintLayerCount; ++layer) {
        for (std::size_t row = 0; row < tables::kFootprintGridSize; ++row) {
            for (std::size_t column = 0; column < tables::kFootprintGridSize; ++column) {
                // This 2 by 3 building fills 5 rows and 4 columns; the rest of the fixed grid must
                // be zero in each layer.
                if (row >= 5 || column >= 4) {
                    ASSERT_EQ(f.cells[layer][row][column], 0u) << layer << " " << row << " " << column;
                }
            }
        }
    }
}

TEST(FootprintParserTest, CellsOfTheWrongTypeFailWithTheLibraryErrors) {
    struct Case {
        const char* layer;
        Json cell;
        std::string message;
    };
    const Case cases[] = {
        {"placement", 5, "[json.exception.type_error.306] cannot use value() with number"},
        {"work", Json::array(), "[json.exception.type_error.306] cannot use value() with array"},
        {"depth", "7", "[json.exception.type_error.302] type must be number, but is string"},
        {"body", Json::object(), "[json.exception.type_error.302] type must be number, but is object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        Json footprint = Footprint({1, 1}, 3, 3);
        // Cell [2][2] is the last one of a 3 by 3 layer, so the parser has to check cells to the
        // very end. Placement and work cells must be objects, depth and body cells numbers, which
        // is why the messages differ.
        footprint["layers"][c.layer][2][2] = c.cell;
        BuildingDefinition record;
        EXPECT_EQ(ParseError(record, footprint), c.message);
    }
    BuildingDefinition record;
    Json footprint = Footprint({1, 1}, 3, 3);
    footprint["layers"].erase("body");
    EXPECT_EQ(ParseError(record, footprint), "[json.exception.out_of_range.403] key 'body' not found");
}

TEST(FootprintParserTest, NewFootprintReplacesTheOldOnlyOnSuccess) {
    BuildingDefinition record;
    ASSERT_EQ(ParseError(record, Footprint({1, 1}, 3, 3)), "");
    const std::shared_ptr<const tables::BuildingFootprint> first = record.footprint;
    const BuildingDefinition copy = record;  // shares the footprint

    // The size and the 4 rows are right and just the columns are wrong, so the parse fails after
    // its earlier checks have passed. The record must still point to the very same grid.
    EXPECT_EQ(ParseError(record, Footprint({2, 2}, 4, 3)), "footprint columns");
    EXPECT_EQ(record.footprint, first);

    ASSERT_EQ(ParseError(record, Footprint({2, 2}, 4, 4)), "");
    // Since first still owns the old grid, its address cannot be reused, so different pointers
    // prove that a new grid was made.
    EXPECT_NE(record.footprint, first);
    EXPECT_EQ(record.footprint->width, 2);
    EXPECT_EQ(copy.footprint->width, 1);  // still alive through the copy
}

}  // namespace
}  // namespace tdm::content
