// Buildings, tables and guest sets of whole packs written by the fixture
// generator (tests/fixtures/catalog_pack.py with catalog_buildings.py), read
// the way a world reads them.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "content/CatalogReader.h"
#include "content/GuestSet.h"
#include "content/WorldParams.h"

namespace tdm::content {
namespace {

namespace fs = std::filesystem;

// TDM_CATALOG_FIXTURES is the root of the generated packs. The returned folder is the one that
// holds "catalog", so a test can append "catalog/buildings/..." to it.
fs::path PackRoot(const char* pack) {
    return fs::path(TDM_CATALOG_FIXTURES) / pack / "packs" / "base";
}

// The widest pack: every kind at its capacity, every footprint 23 x 23. The
// expected values follow the generator's documented rules for entry i.
TEST(BuildingCatalogTest, FullSizeCatalogueWithTheWidestFootprintsLoads) {
    // Nothing is preset here, so each count below comes from the read itself.
    WorldParams tables;
    std::string error;
    ASSERT_TRUE(ReadBuildingCatalog(PackRoot("widest"), tables, error)) << error;
    ASSERT_EQ(tables.building_count, 59);
    ASSERT_EQ(tables.buildings.size(), 59u);
    // The smallest of three numbers wins: the slots of the record, the entries the pack offers,
    // and a count that cycles with i. For cap 5 and i = 7 the cycle gives 1 + 2 = 3, unless fewer
    // than three entries are available.
    const auto count_of = [](std::size_t available, std::int32_t cap, std::int32_t i) {
        return std::min<std::int32_t>({cap, static_cast<std::int32_t>(available), 1 + i % cap});
    };
    for (std::int32_t i = 0; i < 59; ++i) {
        SCOPED_TRACE(i);
        const BuildingDefinition& b = tables.buildings[i];
        EXPECT_EQ(b.id, i);
        // Keys run against the positions: entry 0 is building_99 and entry 58 is building_41.
        // Sorting by key would therefore give other ids.
        EXPECT_EQ(b.key, "building_" + std::to_string(99 - i));
        EXPECT_EQ(b.behavior, i % 31);
        EXPECT_EQ(b.opening_hours, i % tables.opening_hours_count);
        // Fatal on purpose, because this count bounds the loop over commodity_ids, which has five
        // slots.
        ASSERT_EQ(b.commodity_count, count_of(tables.commodities.size(), 5, i));
        for (std::int32_t k = 0; k < b.commodity_count; ++k) {
            EXPECT_EQ(b.commodity_ids[k], (i + k) % tables.commodity_count);
        }
        EXPECT_EQ(b.event_count, count_of(tables.events.size(), 3, i));
        EXPECT_EQ(b.animation_count, i % 4);
        EXPECT_EQ(b.walk_point_count, 1 + i % 4);

        ASSERT_NE(b.footprint, nullptr);
        const tables::BuildingFootprint& f = *b.footprint;
        ASSERT_EQ(f.width, 23);
        ASSERT_EQ(f.height, 23);
        // The grid is the 23 x 23 footprint plus a border of one cell on each side, so rows and
        // columns run from 0 to 24.
        for (std::uint32_t r = 0; r < 25; ++r) {
            for (std::uint32_t c = 0; c < 25; ++c) {
                const bool corner = (r == 0 || r == 24) && (c == 0 || c == 24);
                const bool border = r == 0 || r == 24 || c == 0 || c == 24;
                // Corners are empty, the other border cells hold 0x200, and an inner cell carries
                // a low digit that varies with the building. For r = 1, c = 2, i = 3 that is
                // 0x8010 | 6 = 0x8016.
                const std::uint32_t placement = corner   ? 0u
                                                : border ? 0x200u
                                                         : 0x8010u | ((r + c + i) % 16);
                // For r = 3, c = 4 the remainder 7 % 4 = 3 moves to bit 24, which gives
                // 0x03000001.
                const std::uint32_t body = border ? 0u : 1u | (((r + c) % 4) << 24);
                const std::uint32_t depth = border ? 0u : (r * 7 + c + i) % 40;
                ASSERT_EQ(f.cells[tables::kFootprintPlacement][r][c], placement) << r << " " << c;
                ASSERT_EQ(f.cells[tables::kFootprintBody][r][c], body) << r << " " << c;
                ASSERT_EQ(f.cells[tables::kFootprintDepth][r][c], depth) << r << " " << c;
            }
        }
        // One work cell is enough to check the packing. For i = 0 the parts 0x800, 0x7000,
        // 0x350000 and 0x3000000 combine to 0x03357800.
        EXPECT_EQ(f.cells[tables::kFootprintWork][3][5], 0x800u | ((15u % 8) << 12) | (53u << 16) |
                                                             ((3u + i) % 16 << 24));
    }

    ASSERT_EQ(tables.table_count, 19);
    for (std::int32_t i = 0; i < 19; ++i) {
        SCOPED_TRACE(i);
        const TableDefinition& t = tables.tables[i];
        EXPECT_EQ(t.chair_count, 1 + i % 4);
        EXPECT_EQ(t.walk_point_count, 3 + i % 3);
        // Odd tables have a waiter and as many serve points as chairs, even ones have neither:
        // table 3 has 4 of each, table 2 has no serve point.
        EXPECT_EQ(t.serve_point_count, i % 2 ? t.chair_count : 0);
        EXPECT_EQ(t.has_waiter, i % 2 == 1);
    }
}

TEST(BuildingCatalogTest, FootprintWiderThanTheEngineFailsNamingTheEntry) {
    WorldParams tables;
    tables.building_count = 3;  // a previous catalogue
    std::string error;
    EXPECT_FALSE(ReadBuildingCatalog(PackRoot("too-wide"), tables, error));
    EXPECT_EQ(error, (PackRoot("too-wide") / "catalog/buildings/building_99.json").string() + ": footprint size");
    // The failed read must not touch the destination, so the earlier count survives.
    EXPECT_EQ(tables.building_count, 3);
}

TEST(BuildingCatalogTest, GeneratedGuestSetLoads) {
    WorldParams tables;
    std::string error;
    ASSERT_TRUE(ReadGuestSet(PackRoot("widest"), "sandbox_easy", tables, error)) << error;
    EXPECT_EQ(tables.guest_count, 2);
    EXPECT_EQ(tables.guests[1].name, "");  // named from the pools
    EXPECT_EQ(tables.male_name_count, 3);
    EXPECT_STREQ(tables.names[kFemaleNameFirstSlot + 2].data(), "name.female.002");
}

}  // namespace
}  // namespace tdm::content
