/*
 * Fills the island grid from the map documents and answers questions about its tiles, areas and
 * boat markers. The constructor makes zeroed cells and registers the grid in the game context;
 * loading then writes the terrain words, marks water in the map view and finally overwrites the
 * outer ring. Area searches turn a world point into a tile and try the rectangles before the
 * single tiles, and both area setters go through one checked routine. The placement tests decide
 * from a tile's flag word alone.
 */
#include "object/Grid.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <utility>

#include "context/GameContext.h"
#include "foundation/Fatal.h"
#include "foundation/FatalInvariant.h"
#include "object/MapViewServices.h"
#include "object/ObjectCounters_internal.h"
#include "object/TileFlags.h"

namespace tdm::object {

namespace {

// The map view's cache is cut into blocks of 128 x 128 screen pixels; the
// grid marks the 32 x 32 blocks under which water shows.
constexpr std::uint32_t kWaterBlocksPerSide = 32;
constexpr std::int32_t kWaterBlockPixels = 128;
constexpr std::uint32_t kWaterBlockTiles = 5;

// `error` must stay a reference: callers pass the reader's call and the string it fills in the
// same argument list, and a copy could be taken before the reader has written its message.
void ExitOnMapError(bool ok, const std::string& error) {
    if (!ok) {
        foundation::FatalError("%s", error.c_str());
    }
}

}  // namespace

Grid::Grid(std::uint32_t width, std::uint32_t height, std::uint32_t cell_size, std::string grid_path)
    : cell_size_(cell_size),
      width_(width),
      height_(height),
      cells_(std::size_t{width} * height),
      grid_path_(std::move(grid_path)) {
    if (width == 0 || height == 0) {
        foundation::FatalInvariant("Grid::Grid", "a grid without tiles");
    }
    const std::uint32_t half = cell_size / 2;
    // A cell size of 64 has a half of 32 and so a shift of 5. A size of 48 has a half of 24, which
    // is no power of two, so the shift stays -1 and TileAtPoint takes the general path.
    if (half != 0 && std::has_single_bit(half) && width != 0 && height != 0) {
        half_shift_ = std::countr_zero(half);
    }
    // Both sizes must qualify, because StepWrapped masks column and row alike; a side of 128 is
    // masked with 127.
    power_of_two_sizes_ = std::has_single_bit(width) && std::has_single_bit(height);
    game::GameContext::Get().grid = this;
}

Grid::~Grid() {
    game::GameContext& context = game::GameContext::Get();
    // A grid constructed later may have taken the slot, and destroying the older one must not
    // unregister it.
    if (context.grid == this) {
        context.grid = nullptr;
    }
}

std::unique_ptr<Grid> Grid::Create(std::uint32_t width, std::uint32_t height, std::uint32_t cell_size,
                                   const std::string& height_image_name, float height_scale,
                                   const std::string& grid_path) {
    detail::g_grid_lifecycle.Bump();
    auto grid = std::make_unique<Grid>(width, height, cell_size, grid_path);
    // The constructor has already registered the grid, so the game context points to it while the
    // map is being read.
    grid->LoadMap(height_image_name, height_scale);
    return grid;
}

void Grid::Destroy(std::unique_ptr<Grid> grid) {
    detail::g_grid_lifecycle.Bump();
    // The destructor run here empties the context's slot. A null pointer passes through harmlessly
    // but is still counted.
    grid.reset();
}

void Grid::LoadMap(const std::string& height_image_name, float height_scale) {
    const std::filesystem::path& pack_root = content::PackRootDirectory();
    std::string error;
    bool has_height = false;
    ExitOnMapError(content::ReadMapHasHeight(pack_root, grid_path_, has_height, error), error);
    if (has_height) {
        // Set only for a map with a height image; otherwise the context keeps the name it had.
        game::GameContext::Get().mapName = height_image_name;
        has_height_ = true;
        ExitOnMapError(content::ReadMapHeightImage(pack_root, grid_path_, height_image_, error), error);
    } else {
        height_image_ = {};
        has_height_ = false;
        // Without an image the caller's scale is dropped, so height_scale() reports 0 whenever
        // has_height() is false.
        height_scale = 0.0f;
    }
    height_scale_ = height_scale;

    std::vector<std::uint32_t> terrain;
    ExitOnMapError(content::ReadMapTerrain(pack_root, grid_path_, terrain, error), error);
    island_size_ = 0;
    const std::uint32_t side = content::kMapTerrainSide;
    for (std::uint32_t x = 0; x < side; ++x) {
        for (std::uint32_t y = 0; y < side; ++y) {
            // The document is stored column by column while the cells lie row by row. With a side
            // and width of 128, tile (2, 3) is word 2 * 128 + 3 = 259 here but cell 3 * 128 + 2 =
            // 386.
            std::uint32_t word = terrain[std::size_t{x} * side + y];
            // A beach tile keeps nothing but its beach flag. As this comes before the count, grass
            // or sand bits stored with it do not add to the island size.
            if ((word & tile_flags::kBeach) != 0) {
                word = tile_flags::kBeach;
            }
            if ((word & (tile_flags::kGrass | tile_flags::kSand)) != 0) {
                ++island_size_;
            }
            CellAt(x, y).flags = word;
        }
    }
    // Must run before DrawBorder, which replaces the ring's words and would hide any water there.
    // The island count above likewise includes grass and sand tiles that the ring then covers.
    MarkWaterBlocks();
    DrawBorder();
}

void Grid::MarkWaterBlocks() const {
    MapViewServices* view = GetMapViewServices();
    if (view == nullptr) {
        return;
    }
    const std::uint32_t blocks_per_row = view->BlocksPerRow();
    for (std::uint32_t j = 0; j < kWaterBlocksPerSide; ++j) {
        for (std::uint32_t h = 0; h < kWaterBlocksPerSide; ++h) {
            const WorldPoint world = view->ScreenToWorldPoint(
                {static_cast<std::int32_t>(j) * kWaterBlockPixels, static_cast<std::int32_t>(h) * kWaterBlockPixels});
            const TileCoord tile = PointToTile(world.x, world.y);
            bool water = false;
            // Samples 5 x 5 tiles from the tile under the block's first pixel and stops at the
            // first water tile. Offsets past the last column or row wrap in CellAt.
            for (std::uint32_t dx = 0; dx < kWaterBlockTiles && !water; ++dx) {
                for (std::uint32_t dy = 0; dy < kWaterBlockTiles && !water; ++dy) {
                    const std::uint32_t flags = CellAt(tile.column + dx, tile.row + dy).flags;
                    water = (flags & (tile_flags::kShallowWater | tile_flags::kDeepSea)) != 0;
                }
            }
            if (water) {
                // Numbered by the view's own row length, which need not be the 32 blocks walked
                // here.
                view->MarkWaterBlock(h * blocks_per_row + j);
            }
        }
    }
}

// Assigns whole words instead of adding a bit, so the ring loses its terrain. The corners are
// written twice with the same value.
void Grid::DrawBorder() {
    for (std::uint32_t x = 0; x < width_; ++x) {
        CellAt(x, 0).flags = tile_flags::kBorder;
        CellAt(x, height_ - 1).flags = tile_flags::kBorder;
    }
    for (std::uint32_t y = 0; y < height_; ++y) {
        CellAt(0, y).flags = tile_flags::kBorder;
        CellAt(width_ - 1, y).flags = tile_flags::kBorder;
    }
}

GridCell& Grid::GetCellAtPoint(float x, float y) {
    detail::g_grid_queries.BumpOnOneThread();
    return cells_[CellIndexAtPoint(x, y)];
}

// The copy is taken once and does not follow later flag changes. Its order matches cells(), so an
// index from CellIndexAtPoint is valid in both.
HeldCellFlags::HeldCellFlags(const Grid& grid) : grid_(&grid) {
    flags_.reserve(grid.cells().size());
    for (const GridCell& cell : grid.cells()) {
        flags_.push_back(cell.flags);
    }
}

// Lets a loop over CellIndexAtPoint report its whole tally in one step. The load and store are
// separate, so a second thread counting at the same time could lose additions.
void Grid::CountPointQueries(std::uint64_t queries) const {
    std::atomic<std::uint64_t>& calls = detail::g_grid_queries.calls;
    calls.store(calls.load(std::memory_order_relaxed) + queries, std::memory_order_relaxed);
}

// The position in the list is the area's index in the queries and setters. Kind 2 pairs the beach
// and sea areas of equal index, so the order of adding matters in both lists.
void Grid::AddBeachArea(GridArea area) {
    detail::g_grid_areas.Bump();
    beach_areas_.push_back(std::move(area));
}

void Grid::AddSeaArea(GridArea area) {
    detail::g_grid_areas.Bump();
    sea_areas_.push_back(std::move(area));
}

std::int32_t Grid::GetBeachAreaOfPoint(WorldPoint point) const {
    return AreaOfPoint(beach_areas_, point, "Grid::GetBeachAreaOfPoint");
}

std::int32_t Grid::GetSeaAreaOfPoint(WorldPoint point) const {
    return AreaOfPoint(sea_areas_, point, "Grid::GetSeaAreaOfPoint");
}

std::int32_t Grid::AreaOfPoint(const std::vector<GridArea>& areas, WorldPoint point, const char* check) const {
    // A cell size of 0 or 1 has an integer half of 0, which leaves no half cell to locate the
    // point's tile with.
    if (cell_size_ < 2 || width_ == 0 || height_ == 0) {
        foundation::FatalInvariant(check, "a point outside every area search");
    }
    const TileCoord tile = PointToStaggeredTile(cell_size_, width_, height_, point.x, point.y);
    // Made signed to match the rectangles, so that a negative bound compares as a negative number
    // and not as a huge unsigned one.
    const auto column = static_cast<std::int32_t>(tile.column);
    const auto row = static_cast<std::int32_t>(tile.row);
    std::int32_t found = -1;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const GridArea& area = areas[i];
        // The loop runs on after a match: if areas 0 and 2 both hold the tile, the answer is 2.
        // Leaving early would change it to 0.
        if (area.x0 <= column && column <= area.x1 && area.y0 <= row && row <= area.y1) {
            found = static_cast<std::int32_t>(i);
        }
    }
    if (found >= 0) {
        detail::g_grid_areas.Bump();
        return found;
    }
    // No rectangle holds the point: the area owning the nearest tile answers.
    // Callers treat -1 as "no area", so an empty list is not a broken invariant.
    if (areas.empty() || areas.front().tiles.empty()) {
        return -1;
    }
    const auto distance = [&](TileCoord t) {
        const WorldPoint top = TileTopOf(cell_size_, t.column, t.row);
        const float dx = top.x - point.x;
        const float dy = top.y - point.y;
        const float dz = top.z - point.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    // The search is seeded with the first area's first tile, which is why that area must have
    // tiles. Later areas without tiles simply offer no candidates.
    float nearest = distance(areas.front().tiles.front());
    std::int32_t answer = 0;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        for (const TileCoord& t : areas[i].tiles) {
            const float d = distance(t);
            if (d < nearest) {
                nearest = d;
                answer = static_cast<std::int32_t>(i);
            }
        }
    }
    detail::g_grid_areas.Bump();
    return answer;
}

bool Grid::IsAreaOpen(std::int32_t kind, std::int32_t index) const {
    const auto in = [index](const std::vector<GridArea>& list) {
        return index >= 0 && static_cast<std::size_t>(index) < list.size();
    };
    const bool found = (kind == kBeachAreaKind && in(beach_areas_)) || (kind == kSeaAreaKind && in(sea_areas_)) ||
                       (kind == kBothAreaKind && in(beach_areas_) && in(sea_areas_));
    // Has to come before the `found` test: a kind such as 5 also leaves `found` false, and would
    // otherwise end in the fatal check instead of answering false.
    if (kind < kBeachAreaKind || kind > kBothAreaKind) {
        return false;
    }
    if (!found) {
        foundation::FatalInvariant("Grid::IsAreaOpen", "an area kind or index out of range");
    }
    detail::g_grid_areas.Bump();
    switch (kind) {
        case kBeachAreaKind:
            return !beach_areas_[index].closed;
        case kSeaAreaKind:
            return !sea_areas_[index].closed;
        default:
            // Kind 2 is open only when both areas of that index are open.
            return !beach_areas_[index].closed && !sea_areas_[index].closed;
    }
}

void Grid::SetAreaOpen(std::int32_t kind, std::int32_t index) {
    SetAreaState(kind, index, false, "Grid::SetAreaOpen");
}

void Grid::SetAreaClosed(std::int32_t kind, std::int32_t index) {
    SetAreaState(kind, index, true, "Grid::SetAreaClosed");
}

void Grid::SetAreaState(std::int32_t kind, std::int32_t index, bool closed, const char* check) {
    if (kind < kBeachAreaKind || kind > kBothAreaKind) {
        return;
    }
    const auto in = [index](const std::vector<GridArea>& list) {
        return index >= 0 && static_cast<std::size_t>(index) < list.size();
    };
    // Kind 0 selects the beach list, 1 the sea list and 2 both. This relies on the range check
    // above, since a kind of 7 would also select both.
    const bool beach = kind != kSeaAreaKind;
    const bool sea = kind != kBeachAreaKind;
    // Both lists are checked before either is written, so a bad index cannot leave a pair half
    // changed.
    if ((beach && !in(beach_areas_)) || (sea && !in(sea_areas_))) {
        char message[96];
        std::snprintf(message, sizeof message, "an area kind or index out of range (kind %d, area %d)", kind,
                      index);
        foundation::FatalInvariant(check, message);
    }
    if (beach) {
        beach_areas_[index].closed = closed;
    }
    if (sea) {
        sea_areas_[index].closed = closed;
    }
    detail::g_grid_areas.Bump();
}

void Grid::AddBoatPoint(float x, float y, float z, std::int32_t kind) {
    detail::g_grid_areas.Bump();
    // A point past the limit is dropped before the kind is looked at, so it cannot move the
    // markers, though the call is still counted.
    if (boat_point_count_ >= kMaxBoatPoints) {
        return;
    }
    boat_points_[boat_point_count_] = {x, y, z};
    // The markers hold the index of the point just stored, so the count may only grow afterwards:
    // a third point of kind 1 sets the marker to 2. A later point of the same kind takes the
    // marker over, and with none the marker stays 0, which is also the first point's index.
    if (kind == 1) {
        boat_point_kind1_ = boat_point_count_;
    } else if (kind == 2) {
        boat_point_kind2_ = boat_point_count_;
    }
    ++boat_point_count_;
}

void Grid::SetBoatEntry(float x0, float y0, float z0, std::int32_t value, float x1, float y1) {
    detail::g_grid_areas.Bump();
    // `value` is the fourth argument but the last member of BoatPassage, so the initialiser order
    // differs from the parameter order. A further call replaces the whole entry.
    boat_entry_ = {x0, y0, z0, x1, y1, value};
}

void Grid::SetBoatExit(float x0, float y0, float z0, std::int32_t value, float x1, float y1) {
    detail::g_grid_areas.Bump();
    boat_exit_ = {x0, y0, z0, x1, y1, value};
}

bool Grid::TestTileFlags(std::uint32_t column, std::uint32_t row, std::uint32_t placement_mask) const {
    detail::g_grid_queries.BumpOnOneThread();
    return FlagsAllowPlacement(CellAt(column, row).flags, placement_mask);
}

bool Grid::FlagsAllowPlacement(std::uint32_t t, std::uint32_t placement_mask) {
    // A first gate only: a tile may pass on one of the fixed bits and still lack the ground chosen
    // below. A ring tile holding 0x20 shares no bit with 0xE0000100, so mask 0 refuses it here.
    if ((t & (placement_mask | 0xE0000100u)) == 0 ||
        (t & (tile_flags::kBuilding | tile_flags::kBorderBlocked)) != 0) {
        return false;
    }
    const bool wants_grass = (placement_mask & tile_flags::kGrass) != 0;
    const bool wants_sand = (placement_mask & tile_flags::kSand) != 0;
    if (wants_grass && wants_sand) {
        return (t & (tile_flags::kGrass | tile_flags::kSand)) != 0;
    }
    if (wants_grass) {
        return (t & tile_flags::kGrass) != 0;
    }
    if (wants_sand) {
        return (t & tile_flags::kSand) != 0;
    }
    return (t & tile_flags::kBeach) == 0;
}

bool Grid::TestTileForPlacement(std::uint32_t column, std::uint32_t row, std::uint32_t placement_kind) const {
    detail::g_grid_queries.BumpOnOneThread();
    const std::uint32_t t = CellAt(column, row).flags;
    // The comparison is strict and unsigned: 0x20000000 alone fails, while 0x20000001 or
    // 0x40000000 passes.
    constexpr std::uint32_t kAboveClass = 0x20000000u;
    if (placement_kind == 1) {
        // One comparison tests two things: masked to path and grass, the word equals grass only if
        // grass is set and path is clear.
        return (t & (tile_flags::kPath | tile_flags::kGrass)) == tile_flags::kGrass && t > kAboveClass;
    }
    // A kind of 0 shares no bit with any word, so it is refused on every tile.
    return (t & placement_kind) != 0 && t > kAboveClass && (t & tile_flags::kBuilding) == 0;
}

}  // namespace tdm::object
