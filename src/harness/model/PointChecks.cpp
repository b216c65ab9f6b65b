// The checks of the sunbathing and swimming point searches.
#include <cmath>

#include "context/GameContext.h"
#include "guest/Guest.h"
#include "guest/GuestPlaces.h"
#include "harness/model/GuestChecks.h"
#include "harness/model/ModelChecks.h"
#include "harness/model/ModelStats.h"
#include "object/Grid.h"

namespace tdm::test::model {

namespace {

// The expected vertex points and the centre lookup in RectangleCellAt both pass this anchor, so
// their coordinates come from the same grid call and can be compared exactly.
constexpr std::uint32_t kCentreAnchor = 4;

// Each difference is taken in double, and height counts too: of two points equally far in x and y,
// the one nearer in z wins.
double Distance3(const object::WorldPoint& a, const object::WorldPoint& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The nearest cell so far. area indexes beach_areas() or sea_areas(), whichever list the caller
// walks, and area and cell mean something only once found is true.
struct Vertex {
    bool found = false;
    std::size_t area = 0;
    object::TileCoord cell;
};

// The signed 64-bit parameters keep a negative rectangle corner negative and a huge unsigned
// column huge, so both are refused instead of wrapping into range.
bool InGrid(const object::Grid& grid, std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x < grid.width() && y < grid.height();
}

// The cell of the area's rectangle whose point (centre or top) has x, y.
bool RectangleCellAt(const object::Grid& grid, const object::GridArea& area, float x, float y, bool centre,
                     object::TileCoord& out) {
    // Both bounds are inclusive: y0 = 2 and y1 = 4 visit three rows. An inverted rectangle visits
    // none, and without a match out stays as the caller left it.
    for (std::int32_t row = area.y0; row <= area.y1; ++row) {
        for (std::int32_t column = area.x0; column <= area.x1; ++column) {
            if (!InGrid(grid, column, row)) {
                continue;
            }
            const auto c = static_cast<std::uint32_t>(column);
            const auto r = static_cast<std::uint32_t>(row);
            const object::WorldPoint p =
                centre ? grid.TileToWorld(c, r, kCentreAnchor) : grid.TileTopPoint(c, r);
            // Equality is exact, without tolerance, so a point matches only if it carries the very
            // coordinates the grid computes. Height is not compared, and the first match in row
            // order wins.
            if (p.x == x && p.y == y) {
                out = {c, r};
                return true;
            }
        }
    }
    return false;
}

// Tests flag 0x10 on the cell and on its neighbours in the even directions. A neighbour outside
// the grid refuses the cell as well. The cell itself is read without a range test, so it must lie
// in the grid.
bool NoBuildingAround(const object::Grid& grid, object::TileCoord cell) {
    if ((grid.CellAt(cell).flags & 0x10u) != 0) {
        return false;
    }
    for (const std::uint32_t direction : {0u, 2u, 4u, 6u}) {
        const object::TileCoord n = grid.Neighbour(cell.column, cell.row, direction);
        if (!InGrid(grid, n.column, n.row) || (grid.CellAt(n).flags & 0x10u) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Computes the expected vertex, runs the live search once and hands back its result unchanged,
// whatever the checks say.
const guest::PlaceRecord* CheckFindSunbathePoint(guest::Guest& guest) {
    const guest::SunbatheSearch live = LiveRoutines().find_sunbathe_point;
    const object::Grid* grid = game::GameContext::Get().grid;
    if (!ModelChecksEnabled() || grid == nullptr) {
        return live != nullptr ? live(guest) : nullptr;
    }
    HelperStats& stats = Stats().sunbathe_point;
    Vertex best;
    double best_distance = 0.0;
    // Closed flags play no part here. The strict comparison keeps the earlier cell on a tie, and
    // the found test lets the first cell in, whatever its distance.
    for (std::size_t a = 0; a < grid->beach_areas().size(); ++a) {
        for (const object::TileCoord& cell : grid->beach_areas()[a].tiles) {
            const double d = Distance3(grid->TileTopPoint(cell.column, cell.row), guest.pos);
            if (!best.found || d < best_distance) {
                best = {true, a, cell};
                best_distance = d;
            }
        }
    }
    // The live routine gets the guest by mutable reference, so the expectation is worked out from
    // guest.pos before it runs.
    const guest::PlaceRecord* result = live != nullptr ? live(guest) : nullptr;
    ++stats.calls;
    if (!best.found) {
        ++stats.skipped;
        return result;
    }
    // Distances are measured to the top points of the cells, but the result's nearest field is
    // compared with the centre point of the winning cell.
    const object::WorldPoint centre = grid->TileToWorld(best.cell.column, best.cell.row, kCentreAnchor);
    RecordHelperCheck(stats, "vertex point", result != nullptr && result->nearest == centre, &guest);
    if (result == nullptr) {
        return result;
    }
    // A target on the vertex itself counts in branch 1 and needs no tile test; another target goes
    // on as branch 0.
    if (result->target.x == centre.x && result->target.y == centre.y) {
        ++stats.branches[1];
        return result;
    }
    ++stats.branches[0];
    object::TileCoord tile;
    const bool inside = RectangleCellAt(*grid, grid->beach_areas()[best.area], result->target.x,
                                        result->target.y, true, tile);
    RecordHelperCheck(stats, "tile inside the vertex node's rectangle", inside, &guest);
    if (!inside) {
        return result;
    }
    // Of the four masked bits only 0x2 may be set: flags 0x3 pass, since 0x1 lies outside the
    // mask, while 0x12 fails on 0x10. All eight neighbours must pass too, so a tile with a
    // neighbour off the grid fails.
    bool sand = (grid->CellAt(tile).flags & 0x8112u) == 0x2u;
    for (std::uint32_t direction = 0; direction < 8 && sand; ++direction) {
        const object::TileCoord n = grid->Neighbour(tile.column, tile.row, direction);
        sand = InGrid(*grid, n.column, n.row) && (grid->CellAt(n).flags & 0x8112u) == 0x2u;
    }
    RecordHelperCheck(stats, "tile is free sand", sand, &guest);
    return result;
}

const guest::PlaceRecord* CheckFindSwimPoint(guest::Guest& guest, float x, float y) {
    const guest::SwimSearch live = LiveRoutines().find_swim_point;
    const object::Grid* grid = game::GameContext::Get().grid;
    if (!ModelChecksEnabled() || grid == nullptr) {
        return live != nullptr ? live(guest, x, y) : nullptr;
    }
    HelperStats& stats = Stats().swim_point;
    const std::vector<object::GridArea>& areas = grid->sea_areas();
    std::size_t first = 0;
    // Passes over the leading closed areas. An empty list and a list of closed areas both end with
    // first equal to the size, where the expected result is null.
    while (first < areas.size() && areas[first].closed) {
        ++first;
    }
    // Each path below calls this once, so the live search runs exactly once per check.
    const auto run = [&] { return live != nullptr ? live(guest, x, y) : nullptr; };
    if (first == areas.size()) {
        const guest::PlaceRecord* result = run();
        ++stats.calls;
        ++stats.branches[2];
        RecordHelperCheck(stats, "no flag-0 area -> null", result == nullptr, &guest);
        return result;
    }
    // The start is the x and y asked for, at the guest's present height.
    const object::WorldPoint from{x, y, guest.pos.z};
    Vertex best;
    double best_distance = 0.0;
    // The first passing vertex from the first open area on (walking into the
    // following areas), then every nearer one of that area and of the later
    // open areas.
    for (std::size_t a = first; a < areas.size() && !best.found; ++a) {
        // An area without tiles, met before a first vertex turns up, ends the model's walk: the
        // call counts as skipped and nothing is compared.
        if (areas[a].tiles.empty()) {
            const guest::PlaceRecord* result = run();
            ++stats.calls;
            ++stats.skipped;
            return result;
        }
        for (const object::TileCoord& cell : areas[a].tiles) {
            if (NoBuildingAround(*grid, cell)) {
                best = {true, a, cell};
                best_distance = Distance3(grid->TileTopPoint(cell.column, cell.row), from);
                break;
            }
        }
    }
    // Starts again in the area of the first vertex, which is searched even when closed, because
    // the walk above looks at closed flags only to find its start. Later closed areas are left
    // out.
    for (std::size_t a = best.area; best.found && a < areas.size(); ++a) {
        if (a != best.area && areas[a].closed) {
            continue;
        }
        for (const object::TileCoord& cell : areas[a].tiles) {
            const double d = Distance3(grid->TileTopPoint(cell.column, cell.row), from);
            // The distance test comes first, so the neighbours are read only for a cell that would
            // win. Equal distances keep the earlier cell.
            if (d < best_distance && NoBuildingAround(*grid, cell)) {
                best = {true, a, cell};
                best_distance = d;
            }
        }
    }
    const guest::PlaceRecord* result = run();
    ++stats.calls;
    ++stats.branches[0];
    const bool vertex = result != nullptr && best.found &&
                        result->nearest == grid->TileToWorld(best.cell.column, best.cell.row, kCentreAnchor);
    RecordHelperCheck(stats, "vertex point", vertex, &guest);
    object::TileCoord tile;
    const bool inside =
        result != nullptr && best.found &&
        RectangleCellAt(*grid, areas[best.area], result->target.x, result->target.y, false, tile);
    RecordHelperCheck(stats, "tile inside the vertex node's rectangle", inside, &guest);
    // tile is filled only when a cell matched, so the water test must not run without one.
    if (!inside) {
        return result;
    }
    RecordHelperCheck(
        stats, "tile is open water",
        IsOpenSeaCell(*grid, tile.column, tile.row, 1) || IsOpenSeaCell(*grid, tile.column, tile.row, 2),
        &guest);
    return result;
}

}  // namespace tdm::test::model
