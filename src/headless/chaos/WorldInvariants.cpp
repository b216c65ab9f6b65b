// The world invariants.
#include "headless/chaos/WorldInvariants.h"

#include <algorithm>
#include <unordered_set>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "content/BuildingFootprint.h"
#include "object/Grid.h"
#include "object/GridGeometry.h"
#include "object/Manager.h"
#include "world/World.h"

namespace tdm::chaos {

namespace {

// The "building" layer of a cell's flag word, and the footprint's "margin"
// placement bit, which marks no building cell.
constexpr std::uint32_t kBuildingCellFlag = 0x10;
constexpr std::uint32_t kMarginPlacementFlag = 0x200;
// The widest walk a footprint table holds.
constexpr std::int64_t kFootprintWalkLimit = static_cast<std::int64_t>(tables::kFootprintGridSize);

// Caps the size at the largest 32-bit value, so a huge list cannot wrap round to a small count and
// pass the limit check.
std::uint32_t ListSize(const std::vector<object::Base*>& list) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(list.size(), UINT32_MAX));
}

// Remembers which grid cells the buildings' footprints claim. One instance is shared by all
// buildings of a check, because a cell is an orphan only if none of them claims it. It keeps a
// reference to the grid, which must outlive it.
class Coverage {
public:
    explicit Coverage(const object::Grid& grid) : grid_(grid), covered_(grid.cells().size(), false) {}

    // Marks the tile's cell covered; true when its flag word lacks the
    // building layer.
    bool Mark(object::TileCoord tile) {
        const std::uint32_t index =
            object::TileCellIndex(grid_.width(), grid_.height(), tile.column, tile.row);
        // Set whether or not the flag is there: a claimed cell without the layer is the building's
        // missing tile, one with it is accounted for.
        covered_[index] = true;
        return (grid_.cells()[index].flags & kBuildingCellFlag) == 0;
    }

    // Meaningful only after every building has been marked. If 10 cells carry the building layer
    // and 8 of them were claimed, the result is 2.
    [[nodiscard]] std::uint32_t Orphans() const {
        std::uint32_t orphans = 0;
        for (std::size_t i = 0; i < covered_.size(); ++i) {
            orphans += !covered_[i] && (grid_.cells()[i].flags & kBuildingCellFlag) != 0 ? 1 : 0;
        }
        return orphans;
    }

private:
    const object::Grid& grid_;
    std::vector<bool> covered_;
};

// The footprint table's cells over the footprint and its border, walked from
// the reference corner; nothing when the walk would leave the table.
std::uint32_t MissingWithTable(const object::Grid& grid, const building::Building& b,
                               const tables::BuildingFootprint& table, std::int64_t w, std::int64_t h,
                               std::uint32_t rotation, Coverage& coverage) {
    // One border cell on each side: a footprint 3 wide and 2 high is walked as 5 columns by 4
    // rows.
    const std::int64_t columns = w + 2;
    const std::int64_t rows = h + 2;
    if (columns > kFootprintWalkLimit || rows > kFootprintWalkLimit) {
        return 0;
    }
    object::TileCoord row_start =
        object::PointToStaggeredTile(grid.cell_size(), grid.width(), grid.height(), b.pos.x, b.pos.y);
    std::uint32_t along = 0;
    std::uint32_t across = 0;
    // Has to run before the loops, which start from the row start and use the two step directions,
    // one within a row and one from row to row.
    object::Grid::WalkFootprintCorner(row_start, static_cast<std::uint32_t>(std::max<std::int64_t>(rows, 0)),
                                      static_cast<std::uint32_t>(std::max<std::int64_t>(columns, 0)), rotation,
                                      along, across);
    const bool odd = (rotation & 1u) != 0;
    std::uint32_t missing = 0;
    for (std::int64_t k = 0; k < rows; ++k) {
        object::TileCoord tile = row_start;
        for (std::int64_t l = 0; l < columns; ++l) {
            // The caller has already swapped w and h for odd rotations, while the table stays
            // unrotated, so the indices are swapped back. A 3 by 2 definition reads table rows 0
            // to 3 and columns 0 to 4 in either case.
            const auto r = static_cast<std::size_t>(odd ? l : k);
            const auto c = static_cast<std::size_t>(odd ? k : l);
            const std::uint32_t placement = table.cells[tables::kFootprintPlacement][r][c];
            const auto body = static_cast<std::int32_t>(table.cells[tables::kFootprintBody][r][c]);
            // A cell belongs to the building if it has any placement bit besides the margin, or a
            // body value of 1. Placement 0x200 with body 0 is passed over, 0x210 counts.
            if ((placement & ~kMarginPlacementFlag) != 0 || body == 1) {
                missing += coverage.Mark(tile) ? 1 : 0;
            }
            tile = object::StepTileInDirection(grid.width(), grid.height(), tile.column, tile.row, along);
        }
        row_start = object::StepTileInDirection(grid.width(), grid.height(), row_start.column, row_start.row, across);
    }
    return missing;
}

// Without a table: w rows of h cells, each row a diagonal up-right from its
// start, each start one step up-left of the previous one.
std::uint32_t MissingWithoutTable(const object::Grid& grid, const building::Building& b, std::int64_t w,
                                  std::int64_t h, Coverage& coverage) {
    const std::int64_t rows = w;
    const std::int64_t cells = h;
    if (rows > kFootprintWalkLimit || cells > kFootprintWalkLimit || rows < 1) {
        return 0;
    }
    const std::uint32_t width = grid.width();
    const std::uint32_t height = grid.height();
    object::TileCoord row_start =
        object::PointToStaggeredTile(grid.cell_size(), width, height, b.pos.x, b.pos.y);
    std::uint32_t missing = 0;
    for (std::int64_t k = 0; k < rows; ++k) {
        object::TileCoord tile = row_start;
        for (std::int64_t l = 0; l < cells; ++l) {
            missing += coverage.Mark(tile) ? 1 : 0;
            // Columns are staggered by half a tile, so a step up-right lowers the row only when it
            // leaves an even column: (4, 7) leads to (5, 6) and then to (6, 6).
            const std::uint32_t row = (tile.column % 2 == 0) ? tile.row - 1u : tile.row;
            tile = {(tile.column + 1u) % width, row % height};
        }
        // The same stagger rule towards the left: (4, 7) leads to (3, 6) and then to (2, 6).
        const std::uint32_t row = (row_start.column % 2 == 0) ? row_start.row - 1u : row_start.row;
        row_start = {(row_start.column - 1u) % width, row % height};
    }
    return missing;
}

void CheckBuilding(const object::Grid& grid, const building::Building& b,
                   const std::unordered_set<const object::Base*>& referenced, Coverage& coverage,
                   std::vector<std::string>& findings) {
    // Ends in a dot so that a field name can follow directly, as in "negative-counter
    // building[12].guests=-1".
    const std::string prefix = "building[" + std::to_string(b.id) + "].";
    const std::pair<const char*, std::int32_t> counters[] = {
        {"guests", b.guests},
        {"male-staff", b.male_staff},
        {"female-staff", b.female_staff},
        {"nonserve-staff", b.non_serve_staff_count},
        {"lilos", b.lilos},
        {"boards", b.boards},
        {"snorkels", b.snorkels},
        {"capacity", b.current_capacity},
    };
    for (const auto& [name, value] : counters) {
        AppendNegativeCounter(findings, prefix + name, value);
    }
    // Compares object addresses, so the set must already hold what every grid cell refers to.
    if (referenced.count(&b) == 0) {
        findings.push_back("building-without-tiles " + prefix);
    }
    // The counter and tile checks above still apply to such a building; only the footprint check
    // is left out, and its cells stay unclaimed.
    if (b.definition == nullptr || b.sprite == nullptr) {
        return;
    }
    const auto rotation = static_cast<std::uint32_t>(b.Rotation());
    std::int64_t w = b.definition->width;
    std::int64_t h = b.definition->height;
    // Odd rotations lie crosswise: a 3 by 2 definition becomes 2 by 3.
    if ((rotation & 1u) != 0) {
        std::swap(w, h);
    }
    const std::uint32_t missing = b.definition->footprint != nullptr
                                      ? MissingWithTable(grid, b, *b.definition->footprint, w, h, rotation, coverage)
                                      : MissingWithoutTable(grid, b, w, h, coverage);
    if (missing > 0) {
        findings.push_back("missing-footprint " + prefix + "tiles=" + std::to_string(missing));
    }
}

}  // namespace

void AppendNegativeCounter(std::vector<std::string>& findings, std::string_view name, std::int64_t value) {
    if (value < 0) {
        findings.push_back("negative-counter " + std::string(name) + "=" + std::to_string(value));
    }
}

// The limit itself is allowed: with a limit of 500, 500 passes and 501 is reported.
void AppendInvalidCount(std::vector<std::string>& findings, std::string_view name, std::uint32_t count,
                        std::uint32_t limit) {
    if (count > limit) {
        findings.push_back("invalid-count " + std::string(name) + "=" + std::to_string(count));
    }
}

std::vector<std::string> CheckWorldInvariants(const world::World& world) {
    std::vector<std::string> findings;
    AppendNegativeCounter(findings, "world.guests", world.guests);
    AppendNegativeCounter(findings, "world.buildings", world.buildings);
    const object::Manager* manager = world.objects();
    const object::Grid* grid = world.grid();
    // Without a grid that has cells there is nothing to walk, and the footprint walk takes
    // remainders by width and height, which must not be zero. The world counters found so far are
    // still returned.
    if (manager == nullptr || grid == nullptr || grid->width() == 0 || grid->height() == 0) {
        return findings;
    }
    AppendInvalidCount(findings, "objects.buildings", ListSize(manager->buildings()), kInvariantBuildingLimit);
    AppendInvalidCount(findings, "objects.guests", ListSize(manager->guests()), kInvariantGuestLimit);
    AppendInvalidCount(findings, "objects.others", ListSize(manager->others()), kInvariantOtherLimit);

    // Filled from the whole grid before any building is checked. The unlisted count is of
    // references, not of distinct ids: one unknown id in three cells adds 3.
    std::unordered_set<const object::Base*> referenced;
    std::uint32_t unlisted = 0;
    for (const object::GridCell& cell : grid->cells()) {
        for (const std::int32_t id : cell.objects) {
            if (const object::Base* object = manager->FindById(id); object != nullptr) {
                referenced.insert(object);
            } else {
                ++unlisted;
            }
        }
    }
    if (unlisted > 0) {
        findings.push_back("unlisted-grid-object references=" + std::to_string(unlisted));
    }

    Coverage coverage(*grid);
    const std::vector<object::Base*>& buildings = manager->buildings();
    // A list above the limit has been reported already; only its first 500 entries are examined.
    const std::size_t examined = std::min<std::size_t>(buildings.size(), kInvariantBuildingLimit);
    for (std::size_t i = 0; i < examined; ++i) {
        const object::Base* object = buildings[i];
        if (object == nullptr || object->type != object::kBuildingClass) {
            continue;
        }
        if (const building::Building* b = building::AsBuilding(object); b != nullptr) {
            CheckBuilding(*grid, *b, referenced, coverage, findings);
        }
    }
    // Has to come after the loop, since a building not yet marked would make its own cells look
    // like orphans.
    if (const std::uint32_t orphans = coverage.Orphans(); orphans > 0) {
        findings.push_back("orphan-footprint tiles=" + std::to_string(orphans));
    }
    return findings;
}

}  // namespace tdm::chaos
