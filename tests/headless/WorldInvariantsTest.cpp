// The world invariants on the headless test world (DumpWorld) with crafted
// faults: negative world and building counters, a stale id in two cells, a
// building flag that no footprint covers, a building in no cell, and
// footprints of the bar given as tables: fully marked, with cleared cells,
// 23 x 23 (examined) and 24 x 24 (skipped). The marked cells come from the
// construction's own site walk, so both walks must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/BuildingDefinition.h"
#include "content/BuildingFootprint.h"
#include "headless/chaos/WorldInvariants.h"
#include "headless/support/DumpWorld.h"
#include "object/GridGeometry.h"
#include "object/fakes/FakeSprites.h"
#include "staff/ConstructionSites_internal.h"

namespace tdm::chaos {
namespace {

// The bit of a cell's flags that marks it as covered by a building; the tests set and clear it to
// craft missing and orphan footprints.
constexpr std::uint32_t kBuildingFlag = 0x10;

// Keeps the order of the findings. A match counts only at position 0, so a prefix that appears
// later in a finding is not taken.
std::vector<std::string> Starting(const std::vector<std::string>& findings, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& f : findings) {
        if (f.rfind(prefix, 0) == 0) out.push_back(f);
    }
    return out;
}

class WorldInvariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid_ = world_.world().grid();
        ASSERT_NE(grid_, nullptr);
        bar_ = world_.bar;
        // Tests point the bar at members of this fixture, so the world's own pointers are kept for
        // TearDown.
        original_definition_ = bar_->definition;
        original_sprite_ = bar_->sprite;
    }
    void TearDown() override {
        // definition_ and sprite_ are declared after world_ and so are destroyed before it;
        // without this the world would be torn down with a bar that points at dead objects.
        bar_->definition = original_definition_;
        bar_->sprite = original_sprite_;
    }

    // Gives the bar a w x h definition whose table marks the building's own
    // cells (not the border) as body, a sprite and a tile of the grid, and
    // clears every building flag of the grid.
    void BarWithFootprint(std::int32_t w, std::int32_t h) {
        // Starts from the real definition, so only the size and the footprint differ from it, and
        // a second call in one test starts afresh.
        definition_ = *original_definition_;
        definition_.width = w;
        definition_.height = h;
        auto table = std::make_shared<tables::BuildingFootprint>();
        table->width = w;
        table->height = h;
        // Body cells start at index 1, since row and column 0 are border. For w = 3 and h = 2 this
        // marks rows 1 to 2 and columns 1 to 3, six cells. The limit of 25 keeps the writes within
        // the table.
        for (std::int32_t r = 1; r <= h && r < 25; ++r) {
            for (std::int32_t c = 1; c <= w && c < 25; ++c) {
                table->cells[tables::kFootprintBody][r][c] = 1;
            }
        }
        definition_.footprint = table;
        bar_->definition = &definition_;
        bar_->sprite = &sprite_;
        // Other buildings lose their flags too, which is why the tests look only at the
        // missing-footprint findings that carry the bar's id.
        for (object::GridCell& cell : grid_->cells()) cell.flags &= ~kBuildingFlag;
    }

    // The cells of the bar's footprint body by the construction's walk.
    std::vector<object::TileCoord> BodyCells() {
        std::vector<object::TileCoord> cells;
        // The walk starts from the tile under the bar's position, so the bar must not move between
        // this call and the check it is compared with.
        const object::TileCoord anchor = object::PointToStaggeredTile(grid_->cell_size(), grid_->width(),
                                                                      grid_->height(), bar_->pos.x, bar_->pos.y);
        staff::detail::WalkSite(*grid_, definition_, anchor, 0, [&](const staff::detail::SiteCell& cell) {
            // The walk's layer row and column index the table directly; cells that the table does
            // not mark as body, such as the border, are passed over.
            if (definition_.footprint->cells[tables::kFootprintBody][cell.layer_row][cell.layer_column] == 1) {
                cells.push_back(cell.tile);
            }
        });
        return cells;
    }

    // The finding gives the number of unmarked cells, not which ones they are.
    std::string Missing(std::uint32_t tiles) const {
        return "missing-footprint building[" + std::to_string(bar_->id) + "].tiles=" + std::to_string(tiles);
    }

    headless::testing::DumpWorld world_;
    object::Grid* grid_ = nullptr;
    building::Building* bar_ = nullptr;
    const content::BuildingDefinition* original_definition_ = nullptr;
    object::SpriteInstance* original_sprite_ = nullptr;
    content::BuildingDefinition definition_;
    object::fakes::FakeSpriteInstance sprite_;
};

TEST_F(WorldInvariantsTest, NegativeCountersOfTheWorldAndABuilding) {
    world::World& w = world_.world();
    w.guests = -3;
    w.buildings = -1;
    bar_->guests = -1;
    bar_->snorkels = -2;
    bar_->current_capacity = -5;
    const auto findings = CheckWorldInvariants(w);
    // Other findings may follow, but the two of the world must come first, in this order.
    ASSERT_GE(findings.size(), 2u);
    EXPECT_EQ(findings[0], "negative-counter world.guests=-3");
    EXPECT_EQ(findings[1], "negative-counter world.buildings=-1");
    const std::string prefix = "negative-counter building[" + std::to_string(bar_->id) + "].";
    // The field current_capacity is reported as "capacity".
    EXPECT_EQ(Starting(findings, prefix),
              (std::vector<std::string>{prefix + "guests=-1", prefix + "snorkels=-2", prefix + "capacity=-5"}));
}

TEST_F(WorldInvariantsTest, AStaleIdCountsOncePerCellAndAnUncoveredFlagIsAnOrphan) {
    world::World& w = world_.world();
    const auto before = CheckWorldInvariants(w);
    EXPECT_TRUE(Starting(before, "unlisted-grid-object").empty());
    // The same id, which no listed object has, goes into two cells: one finding comes out, and its
    // references count the cells.
    grid_->CellAt(5, 5).objects.push_back(987654);
    grid_->CellAt(9, 70).objects.push_back(987654);
    // A corner far from every building.
    ASSERT_EQ(grid_->CellAt(2, 2).flags & kBuildingFlag, 0u);
    // Clearing the whole grid first leaves the corner as the only flagged cell, so the orphan
    // count is exactly 1.
    for (object::GridCell& cell : grid_->cells()) cell.flags &= ~kBuildingFlag;
    grid_->CellAt(2, 2).flags |= kBuildingFlag;
    const auto after = CheckWorldInvariants(w);
    EXPECT_EQ(Starting(after, "unlisted-grid-object"),
              (std::vector<std::string>{"unlisted-grid-object references=2"}));
    EXPECT_EQ(Starting(after, "orphan-footprint"), (std::vector<std::string>{"orphan-footprint tiles=1"}));
}

TEST_F(WorldInvariantsTest, ABuildingInNoCellHasNoTiles) {
    world::World& w = world_.world();
    // Nothing follows the final dot in this finding, so it can be compared as a whole.
    const std::string finding = "building-without-tiles building[" + std::to_string(bar_->id) + "].";
    for (object::GridCell& cell : grid_->cells()) {
        // The bar stays listed among the objects; only the cells forget it.
        cell.objects.erase(std::remove(cell.objects.begin(), cell.objects.end(), bar_->id), cell.objects.end());
    }
    const auto without = CheckWorldInvariants(w);
    EXPECT_EQ(std::count(without.begin(), without.end(), finding), 1);
    // One cell that holds the id, the bar's own tile, is enough to end the finding.
    grid_->CellAt(bar_->GetTile()).objects.push_back(bar_->id);
    const auto with = CheckWorldInvariants(w);
    EXPECT_EQ(std::count(with.begin(), with.end(), finding), 0);
}

TEST_F(WorldInvariantsTest, FootprintCellsMarkedClearedAndTheLargestTable) {
    world::World& w = world_.world();
    BarWithFootprint(3, 2);
    const std::vector<object::TileCoord> body = BodyCells();
    // 3 x 2 cells. The assert also guards the indexes 0 to 2 used further down.
    ASSERT_EQ(body.size(), 6u);
    auto findings = CheckWorldInvariants(w);
    EXPECT_EQ(Starting(findings, "missing-footprint building[" + std::to_string(bar_->id) + "]"),
              (std::vector<std::string>{Missing(6)}));
    // Marks exactly the cells of the construction's walk. A cell that the check's walk placed
    // elsewhere would show up twice, as missing there and as an orphan here.
    for (const object::TileCoord& tile : body) grid_->CellAt(tile).flags |= kBuildingFlag;
    findings = CheckWorldInvariants(w);
    EXPECT_TRUE(Starting(findings, "missing-footprint building[" + std::to_string(bar_->id) + "]").empty());
    EXPECT_TRUE(Starting(findings, "orphan-footprint").empty()) << "the walks agree";
    // Three footprint cells cleared.
    for (std::size_t i = 0; i < 3; ++i) grid_->CellAt(body[i]).flags &= ~kBuildingFlag;
    findings = CheckWorldInvariants(w);
    EXPECT_EQ(Starting(findings, "missing-footprint building[" + std::to_string(bar_->id) + "]"),
              (std::vector<std::string>{Missing(3)}));
    // Without a sprite the footprint is not walked, so its flags are orphans.
    bar_->sprite = nullptr;
    findings = CheckWorldInvariants(w);
    EXPECT_TRUE(Starting(findings, "missing-footprint building[" + std::to_string(bar_->id) + "]").empty());
    // Six cells were marked and three cleared, so three flags are left that no walked footprint
    // covers.
    EXPECT_EQ(Starting(findings, "orphan-footprint"), (std::vector<std::string>{"orphan-footprint tiles=3"}));
}

TEST_F(WorldInvariantsTest, TablesOf23AreExaminedAnd24Skipped) {
    world::World& w = world_.world();
    BarWithFootprint(23, 23);
    auto findings = CheckWorldInvariants(w);
    // No cell is marked, so an examined table reports its full body, 23 * 23 = 529 tiles.
    EXPECT_EQ(Starting(findings, "missing-footprint building[" + std::to_string(bar_->id) + "]"),
              (std::vector<std::string>{Missing(23 * 23)}));
    BarWithFootprint(24, 24);
    findings = CheckWorldInvariants(w);
    // Nothing is marked here either, so the empty result means the table was skipped, not that it
    // was found complete.
    EXPECT_TRUE(Starting(findings, "missing-footprint building[" + std::to_string(bar_->id) + "]").empty());
}

TEST_F(WorldInvariantsTest, WithoutATableTheBuildingsTilesAreWalkedDiagonally) {
    world::World& w = world_.world();
    BarWithFootprint(2, 3);
    // The bar points at definition_, so changes to it take effect at the next check without
    // another call of BarWithFootprint.
    definition_.footprint = nullptr;
    const auto findings = CheckWorldInvariants(w);
    // Without a table the count comes from the size alone: 2 * 3 = 6.
    EXPECT_EQ(Starting(findings, "missing-footprint building[" + std::to_string(bar_->id) + "]"),
              (std::vector<std::string>{Missing(6)}));
    // At this width the building is skipped, although its cells are still unmarked.
    definition_.width = 26;
    EXPECT_TRUE(Starting(CheckWorldInvariants(w), "missing-footprint building[" + std::to_string(bar_->id) + "]")
                    .empty());
}

}  // namespace
}  // namespace tdm::chaos
