// The island grid's save section: what a grid writes, the fixture's fault
// files against the python3 transcription's first errors, and a failed read
// leaving every cell, area and the island size as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "object/Grid.h"
#include "object/GridSection.h"
#include "save/SaveSectionFiles.h"

namespace tdm::object {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// A grid with `beach` beach areas (every other one closed) and `sea` sea
// areas (all closed), and cells of distinct words and heights.
void Fill(Grid& grid, std::size_t beach, std::size_t sea) {
    for (std::size_t i = 0; i < beach + sea; ++i) {
        GridArea area;
        area.closed = i < beach ? i % 2 == 1 : true;
        if (i < beach) {
            grid.AddBeachArea(area);
        } else {
            grid.AddSeaArea(area);
        }
    }
    std::uint32_t n = 0;
    for (GridCell& cell : grid.cells()) {
        // The multiplier is odd, so no two cells share a word modulo 2^32. The increment happens
        // in this line, so the height below uses the same n: the first cell gets n = 1 and height
        // 37. Heights wrap past 65535 (16384 * 37 = 606208), but 37 is odd too, so they also stay
        // distinct in a 128 x 128 grid.
        cell.flags = 0x9E3779B9u * ++n;
        cell.height = static_cast<std::uint16_t>(n * 37);
    }
    grid.set_island_size(321);
}

// Everything a map read may change, for comparing before and after.
struct GridState {
    std::int32_t island_size;
    std::vector<bool> closed;
    std::vector<std::uint32_t> flags;
    std::vector<std::uint16_t> heights;
    bool operator==(const GridState&) const = default;
};
// Copies the values out, so a state taken earlier does not follow later changes to the grid. Beach
// areas come before sea areas in the one closed list, and a changed number of areas shows as a
// different length.
GridState StateOf(const Grid& grid) {
    GridState state{grid.island_size(), {}, {}, {}};
    for (const auto* areas : {&grid.beach_areas(), &grid.sea_areas()}) {
        for (const GridArea& area : *areas) {
            state.closed.push_back(area.closed);
        }
    }
    for (const GridCell& cell : grid.cells()) {
        state.flags.push_back(cell.flags);
        state.heights.push_back(cell.height);
    }
    return state;
}

TEST(GridSectionTest, AnIslandWritesItsSizeAreasAndCellsAndReadsBack) {
    Grid grid(128, 128, 64);
    Fill(grid, 6, 3);
    ordered_json section;
    std::string error;
    ASSERT_TRUE(WriteMapSection(grid, section, error)) << error;
    std::vector<std::string> members;
    for (const auto& member : section.items()) {
        members.push_back(member.key());
    }
    // ordered_json keeps members in the order they were written, so this checks the order as well
    // as the names; plain json would sort them and put areas_open first.
    EXPECT_EQ(members, (std::vector<std::string>{"cells", "island_size", "areas_open", "flags", "heights"}));
    EXPECT_EQ(section["cells"].dump(), "[128,128]");
    // Six beach areas, open at the even indices, then the three closed sea areas: the list itself
    // has no mark where one kind ends.
    EXPECT_EQ(section["areas_open"].dump(), "[true,false,true,false,true,false,false,false,false]");
    EXPECT_EQ(section["flags"].size(), 16384u);
    EXPECT_EQ(section["heights"].size(), 16384u);
    EXPECT_EQ(section["flags"][5], grid.cells()[5].flags);

    Grid other(128, 128, 64);
    Fill(other, 6, 3);
    // The target is made to differ in beach states, cells and size before the read, so that
    // equality afterwards has to come from the section.
    for (GridArea& area : other.beach_areas()) {
        area.closed = !area.closed;
    }
    for (GridCell& cell : other.cells()) {
        cell.flags = 0;
        cell.height = 0;
    }
    other.set_island_size(0);
    const json parsed = json::parse(section.dump());
    ASSERT_TRUE(ReadMapSectionEntry(parsed, error)) << error;
    ASSERT_TRUE(ReadMapSection(parsed, other, error)) << error;
    EXPECT_TRUE(StateOf(other) == StateOf(grid));

    // Without "island_size" the island's size becomes 0.
    json without = parsed;
    // The grid holds 321 from the read above, so a reader that merely skipped the missing member
    // would leave 321 here.
    without.erase("island_size");
    ASSERT_TRUE(ReadMapSection(without, other, error)) << error;
    EXPECT_EQ(other.island_size(), 0);
}

TEST(GridSectionTest, AGridThatIsNotSquareIsNotWritten) {
    Grid grid(4, 3, 64);
    // Starts as a string, so a writer that cleared or half filled the section before refusing
    // would show.
    ordered_json section = "untouched";
    std::string error;
    EXPECT_FALSE(WriteMapSection(grid, section, error));
    EXPECT_EQ(error, "WorldMap: 4 x 3 cells are not a square grid");
    EXPECT_EQ(section, "untouched");
}

TEST(GridSectionTest, EachFaultFileGivesTheTranscriptionsFirstErrorAndChangesNothing) {
    const json reasons = test::ReadSaveSectionFile("map_reasons.json");
    const json& shape = reasons["grid"];
    Grid grid(shape["width"], shape["height"], 64);
    Fill(grid, shape["beach_areas"], shape["sea_areas"]);
    // Taken once for the whole loop: the same grid goes through the faults in turn, and each
    // refused read must leave it as it was here.
    const GridState before = StateOf(grid);
    const std::vector<std::string> entry_passes = reasons["entry_passes"];
    ASSERT_EQ(entry_passes.size(), 2u);
    ASSERT_GE(reasons["faults"].size(), 15u);
    for (const auto& [reason, text] : reasons["faults"].items()) {
        const json section = test::ReadSaveSectionFile("map_" + reason + ".json");
        std::string error;
        EXPECT_FALSE(ReadMapSection(section, grid, error)) << reason;
        EXPECT_EQ(error, text.get<std::string>()) << reason;
        EXPECT_TRUE(StateOf(grid) == before) << reason;
        const bool entry_passes_it =
            std::find(entry_passes.begin(), entry_passes.end(), reason) != entry_passes.end();
        // Runs after the text comparison because it reuses error. The faults in entry_passes are
        // those that the check without a grid accepts and ReadMapSection still refuses.
        EXPECT_EQ(ReadMapSectionEntry(section, error), entry_passes_it) << reason;
    }
    std::string error;
    ASSERT_TRUE(ReadMapSection(test::ReadSaveSectionFile("map_valid.json"), grid, error)) << error;
    // Fill left 321 here and closed the sea areas, so the 9 and the open sea area come from the
    // file.
    EXPECT_EQ(grid.island_size(), 9);
    EXPECT_TRUE(grid.beach_areas()[1].closed);
    EXPECT_FALSE(grid.sea_areas()[0].closed);
}

TEST(GridSectionTest, SizesAreCheckedIn64Bits) {
    // 65536 x 65536 cells is 2^32: no 32-bit product wraps it to an empty grid.
    const json huge = {{"cells", {65536, 65536}}, {"areas_open", json::array()}, {"flags", json::array()},
                       {"heights", json::array()}};
    std::string error;
    EXPECT_FALSE(ReadMapSectionEntry(huge, error));
    EXPECT_EQ(error, "map.flags: not a list of 4294967296 cells");
    // 2^32 is one more than a 32-bit size can hold. The error names cells although the other
    // members are absent, so cells is checked first.
    const json over = {{"cells", {4294967296u, 1}}};
    EXPECT_FALSE(ReadMapSectionEntry(over, error));
    EXPECT_EQ(error, "map.cells: not a [width, height] pair");
}

}  // namespace
}  // namespace tdm::object
