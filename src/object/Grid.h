// The island grid: the island's tile map as the simulation sees it.
//
// 128 columns by 128 rows of staggered isometric tiles with a cell size of 64
// world units (the arithmetic is in GridGeometry.h). For every tile the grid
// keeps a 32-bit flag word (what the ground is, what stands on it, what may
// walk or be built there; bits in TileFlags.h), the ids of the objects whose
// position lies in the tile, and a height written by construction. It also
// keeps the scenario's beach and sea areas with their open or closed state,
// the map's height image, and a few boat markers set by the world script.
//
// There is one grid per world. The world creates it with Grid::Create while a
// scenario is built and destroys it with the world; while it exists it is
// registered in the game context's grid slot, through which every other part
// reaches it. Every tile argument is taken modulo the grid's size, so
// coordinates wrap and never leave the cell array.
//
// Main thread only; the query counters are bumped as one thread's (a load and
// a store, not a locked add: the walks read cells by the thousand).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/scenario/MapDocuments.h"
#include "foundation/ScopedCurrent.h"
#include "object/GridGeometry.h"
#include "object/WorldPoint.h"

namespace tdm::object {

struct GridCell {
    std::uint32_t flags = 0;
    std::vector<std::int32_t> objects;  // ids, in insertion order
    std::uint16_t height = 0;           // written by construction
};

// A beach or sea area of the scenario: its tiles, its bounding rectangle in
// tile coordinates (inclusive) and whether it is closed.
struct GridArea {
    std::vector<TileCoord> tiles;
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    bool closed = false;
};

// Area kinds of IsAreaOpen and the setters: the beach list, the sea list, or
// the area of the same index in both.
inline constexpr std::int32_t kBeachAreaKind = 0;
inline constexpr std::int32_t kSeaAreaKind = 1;
inline constexpr std::int32_t kBothAreaKind = 2;

// The values of the world script's "BoatEntry" and "BoatExit" commands.
struct BoatPassage {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float z0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    std::int32_t value = 0;
};

inline constexpr std::uint32_t kMaxBoatPoints = 10;

// Anchors of Grid::TileToWorld; any other value gives the top corner.
enum TileAnchor : std::uint32_t {
    kTileTop = 0,
    kTileBottom = 1,
    kTileLeft = 2,
    kTileRight = 3,
    kTileCentre = 4,
};

// The tiles a screen rectangle shows: first column and row, and their counts.
struct TileRange {
    std::int32_t first_column = 0;
    std::int32_t first_row = 0;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
};

// The tile map file of WriteTileMapFile: one 32-bit word per tile.
inline constexpr std::size_t kTileMapFileBytes = std::size_t{kGridColumns} * kGridRows * 4;

class Grid {
public:
    // A grid of width x height tiles with every flag word 0, no object ids, no
    // areas and no height image, registered in the game context (replacing
    // what the slot held). Both sizes must be at least 1.
    Grid(std::uint32_t width, std::uint32_t height, std::uint32_t cell_size, std::string grid_path = {});
    // Clears the game context's grid slot when it holds this grid.
    ~Grid();
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // The world's grid for a scenario: a new grid filled from the map
    // documents found from `grid_path` (data/Scenario/<name>/<name>grid.dat)
    // under PackRootDirectory(): the height image when the map has one (its
    // name then goes to the game context's map name), the terrain words with
    // island_size counting the grass and sand tiles, the map view's water
    // blocks when a view is registered, and 0x20 on every tile of the outer
    // ring. A map document that cannot be read ends the program through
    // FatalError with the reader's message.
    static std::unique_ptr<Grid> Create(std::uint32_t width, std::uint32_t height, std::uint32_t cell_size,
                                        const std::string& height_image_name, float height_scale,
                                        const std::string& grid_path);
    // Frees the grid (which may be null) and clears the game context's slot.
    static void Destroy(std::unique_ptr<Grid> grid);

    std::uint32_t cell_size() const { return cell_size_; }
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    const std::string& grid_path() const { return grid_path_; }
    bool has_height() const { return has_height_; }
    float height_scale() const { return height_scale_; }
    const content::HeightImage& height_image() const { return height_image_; }
    std::int32_t island_size() const { return island_size_; }
    void set_island_size(std::int32_t size) { island_size_ = size; }

    // The cell of tile (column, row), both wrapped.
    GridCell& CellAt(std::uint32_t column, std::uint32_t row);
    const GridCell& CellAt(std::uint32_t column, std::uint32_t row) const;
    GridCell& CellAt(TileCoord tile) { return CellAt(tile.column, tile.row); }
    const GridCell& CellAt(TileCoord tile) const { return CellAt(tile.column, tile.row); }
    // The cell of the tile under a world point.
    GridCell& GetCellAtPoint(float x, float y);
    // The index in cells() of that cell, uncounted: for a loop that looks up
    // many points and counts them at once with CountPointQueries. The same
    // cell as CellAt(PointToTile(x, y)); with the half cell a power of two
    // (every map's) the tile is found inline with shifts and masks and, as
    // PointToTile's tile is already wrapped, without CellAt's second wrap.
    std::size_t CellIndexAtPoint(float x, float y) const;
    // Adds `queries` point lookups to the grid query counter.
    void CountPointQueries(std::uint64_t queries) const;
    // Every cell in the grid's cell order (the order of the save document's
    // per-cell lists).
    std::vector<GridCell>& cells() { return cells_; }
    const std::vector<GridCell>& cells() const { return cells_; }

    // --- Areas (filled by the world script's "Area" command) ---
    void AddBeachArea(GridArea area);
    void AddSeaArea(GridArea area);
    std::vector<GridArea>& beach_areas() { return beach_areas_; }
    std::vector<GridArea>& sea_areas() { return sea_areas_; }
    const std::vector<GridArea>& beach_areas() const { return beach_areas_; }
    const std::vector<GridArea>& sea_areas() const { return sea_areas_; }

    // The index of the area whose rectangle holds the point's tile (the last
    // such area), else of the area owning the tile nearest the point (the
    // earlier tile on equal distances); -1 when the list is empty or its first
    // area has no tiles. A cell size below 2 or an empty grid is a broken
    // invariant (FatalInvariant).
    std::int32_t GetBeachAreaOfPoint(WorldPoint point) const;
    std::int32_t GetSeaAreaOfPoint(WorldPoint point) const;

    // Area state by kind (beach, sea, both) and index. An index outside its
    // list (or, for kind 2, outside either list) is a broken invariant
    // (FatalInvariant); any other kind answers false and changes nothing.
    bool IsAreaOpen(std::int32_t kind, std::int32_t index) const;
    void SetAreaOpen(std::int32_t kind, std::int32_t index);
    void SetAreaClosed(std::int32_t kind, std::int32_t index);

    // --- Boat markers (the world script's "BoatPoint", "BoatEntry", "BoatExit") ---
    // Stores the point while fewer than 10 are stored; kind 1 marks the
    // unload point, kind 2 the destroy point. An eleventh point is ignored.
    void AddBoatPoint(float x, float y, float z, std::int32_t kind);
    void SetBoatEntry(float x0, float y0, float z0, std::int32_t value, float x1, float y1);
    void SetBoatExit(float x0, float y0, float z0, std::int32_t value, float x1, float y1);
    const std::array<WorldPoint, kMaxBoatPoints>& boat_points() const { return boat_points_; }
    std::uint32_t boat_point_count() const { return boat_point_count_; }
    std::uint32_t boat_unload_point() const { return boat_point_kind1_; }
    std::uint32_t boat_destroy_point() const { return boat_point_kind2_; }
    const BoatPassage& boat_entry() const { return boat_entry_; }
    const BoatPassage& boat_exit() const { return boat_exit_; }

    // --- Tile map file ---
    // Writes the tile class of every tile (TileMapFileBytes) to grid_path
    // under the game directory (the current directory). The path must be a
    // safe relative path; its folders are found without regard to case and
    // made when missing, and the file is replaced through a temporary file.
    // A failure is logged as "grid: tile map not written to <path> (<reason>)".
    void WriteTileMapFile() const;
    // The same under an explicit game directory; false after a logged failure.
    bool WriteTileMapFileUnder(const std::filesystem::path& game_dir) const;
    // The 65,536 bytes of the tile map: 128 x 128 little-endian words, word
    // x * 128 + y for tile (x, y).
    std::string TileMapFileBytes() const;

    // --- Placement tests, over a footprint tile by tile ---
    // With the placement mask of the entry being placed: the tile must have a
    // bit of (mask | 0xE0000100) and neither "building" nor "border_blocked";
    // then mask bits 0 and 1 choose grass, sand or both, and no bit means any
    // tile without the "beach" bit.
    bool TestTileFlags(std::uint32_t column, std::uint32_t row, std::uint32_t placement_mask) const;
    // The same test on a tile's flag word, uncounted (for searches that test
    // every tile once).
    static bool FlagsAllowPlacement(std::uint32_t flags, std::uint32_t placement_mask);
    // With the placement kind of the entry: kind 1 wants grass without a path;
    // others want a bit of the kind and no building. Both want a tile above
    // 0x20000000 (a land or shallow-water class).
    bool TestTileForPlacement(std::uint32_t column, std::uint32_t row, std::uint32_t placement_kind) const;

    // --- Geometry (GridGeometry.h with this grid's size) ---
    TileCoord PointToTile(float x, float y) const;
    WorldPoint TileToWorld(std::uint32_t column, std::uint32_t row, std::uint32_t anchor) const;
    WorldPoint TileTopPoint(std::uint32_t column, std::uint32_t row) const;
    // The tile's centre: (h x column, c x row, plus h on an odd column), z 0.
    WorldPoint TileCentreXY(std::uint32_t column, std::uint32_t row) const;
    // The same point, under the name most callers use.
    WorldPoint TileCentrePoint(std::uint32_t column, std::uint32_t row) const { return TileCentreXY(column, row); }
    TileCoord Neighbour(std::uint32_t column, std::uint32_t row, std::uint32_t direction) const;
    // The eight neighbouring cells in direction order.
    std::array<GridCell*, kTileDirections> GetNeighbourCells(std::uint32_t column, std::uint32_t row);
    bool IsNeighbour(std::uint32_t column, std::uint32_t row, std::uint32_t other_column,
                     std::uint32_t other_row) const;

    // --- Stepping queries (they read the grid and never change it) ---
    // The neighbour of (column, row) in direction 0-7 (Neighbour), packed
    // (PackTile); any other direction, -1 included, gives the tile itself,
    // wrapped.
    std::uint64_t StepInDirection(std::uint32_t column, std::uint32_t row, std::int32_t direction) const;
    // A tile's point at one of the anchors of TileAnchor for an explicit cell
    // size (any other anchor gives the top corner); z is 0. The top corner
    // uses the signed half cell, the other anchors the unsigned half; the sums
    // are formed in double precision and stored as floats.
    static WorldPoint TileAnchorPoint(std::int32_t cell_size, std::uint32_t column, std::uint32_t row,
                                      std::uint32_t anchor);
    // The flag word of the wrapped tile.
    std::uint32_t GetTileFlags(std::uint32_t column, std::uint32_t row) const;
    // True when neither the tile nor any of its four diagonal neighbours
    // (directions 0, 2, 4, 6) has the building bit.
    bool IsTileAndDiagonalsFree(std::uint32_t column, std::uint32_t row) const;
    // The tile of the sea areas nearest the point (three-dimensional distance
    // to the tile's top corner at z 0) among those that IsTileAndDiagonalsFree
    // accepts, scanning areas and their tiles in list order; on equal
    // distances the tile met first wins. False, with `tile` untouched, when no
    // sea tile qualifies.
    bool FindNearestFreeSeaTile(WorldPoint point, TileCoord& tile) const;

    // The footprint operations compute with the size of the game context's
    // grid (cell size 0 and a 1 x 1 grid when there is none).
    //
    // A point relative to a footprint of size a x b at reference tile
    // (column, row), the offsets added in the footprint's own axes, for
    // rotation 0-3. A rotation above 3 is a broken invariant.
    static WorldPoint GetFootprintOffsetPoint(std::uint32_t column, std::uint32_t row, std::uint32_t size_a,
                                              std::uint32_t size_b, float offset_a, float offset_b,
                                              std::uint32_t rotation);
    // Moves `tile` one row down, then to the footprint corner of the rotation,
    // and writes the two edge directions walked from there. A rotation above 3
    // keeps the first move and leaves the directions as they were.
    static void WalkFootprintCorner(TileCoord& tile, std::uint32_t size_a, std::uint32_t size_b,
                                    std::uint32_t rotation, std::uint32_t& direction_1,
                                    std::uint32_t& direction_2);
    // True when a footprint of size a x b at (column, row) would wrap across
    // the map's edge.
    static bool FootprintLeavesGrid(std::uint32_t column, std::uint32_t row, std::uint32_t size_a,
                                    std::uint32_t size_b);

    // The tiles a screen rectangle shows, through the registered map view,
    // first column and row clamped to 0..128. Empty without a map view.
    TileRange VisibleTileRange(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const;

private:
    // The index in cells_ of the wrapped tile.
    std::size_t WrappedCellIndex(std::uint32_t column, std::uint32_t row) const;
    // PointToTile's tile, uncounted; inline with shifts and masks when the
    // half cell is a power of two (every map's).
    TileCoord TileAtPoint(float x, float y) const;
    // StepTileInDirection with the grid's sizes, uncounted; wrapped with
    // masks instead of divisions when both sizes are powers of two.
    TileCoord StepWrapped(std::uint32_t column, std::uint32_t row, std::uint32_t direction) const;
    void LoadMap(const std::string& height_image_name, float height_scale);
    void MarkWaterBlocks() const;
    void DrawBorder();
    std::int32_t AreaOfPoint(const std::vector<GridArea>& areas, WorldPoint point, const char* check) const;
    void SetAreaState(std::int32_t kind, std::int32_t index, bool closed, const char* check);

    std::uint32_t cell_size_;
    std::uint32_t width_;
    std::uint32_t height_;
    // log2 of the half cell when it is a power of two (and the grid has
    // tiles), else -1: TileAtPoint's inline path.
    std::int32_t half_shift_ = -1;
    // Whether the width and the height are powers of two: StepWrapped's
    // masks.
    bool power_of_two_sizes_ = false;
    std::vector<GridCell> cells_;
    content::HeightImage height_image_;
    bool has_height_ = false;
    float height_scale_ = 0.0f;
    std::vector<GridArea> beach_areas_;
    std::vector<GridArea> sea_areas_;
    std::string grid_path_;
    std::array<WorldPoint, kMaxBoatPoints> boat_points_{};
    std::uint32_t boat_point_count_ = 0;
    std::uint32_t boat_point_kind2_ = 0;
    std::uint32_t boat_point_kind1_ = 0;
    BoatPassage boat_entry_;
    BoatPassage boat_exit_;
    std::int32_t island_size_ = 0;
};

// A copy of a grid's flag words in the order of its cells, for a caller that
// changes no cell's flags while it lives (the harness's forced swim and
// illness runs, which deliver no message): the draws that read the flags of
// many cells far apart (World::RandomWalkPoint, the swimmers' point draw)
// read the copy, an eighth of the cells' size and so mostly in the caches,
// instead. An inner one copies the flags anew. Main thread.
class HeldCellFlags : public foundation::ScopedCurrent<HeldCellFlags> {
public:
    explicit HeldCellFlags(const Grid& grid);

    // The innermost held flag words when they are `grid`'s, else null.
    static const std::uint32_t* Of(const Grid& grid) {
        const HeldCellFlags* held = Current();
        return held != nullptr && held->grid_ == &grid ? held->flags_.data() : nullptr;
    }

private:
    const Grid* grid_;
    std::vector<std::uint32_t> flags_;
};

inline GridCell& Grid::CellAt(std::uint32_t column, std::uint32_t row) {
    return cells_[WrappedCellIndex(column, row)];
}

inline const GridCell& Grid::CellAt(std::uint32_t column, std::uint32_t row) const {
    return cells_[WrappedCellIndex(column, row)];
}

inline std::size_t Grid::WrappedCellIndex(std::uint32_t column, std::uint32_t row) const {
    // TileCellIndex with the grid's sizes (never 0), dividing only for a
    // tile outside the grid.
    column = column < width_ ? column : column % width_;
    row = row < height_ ? row : row % height_;
    return std::size_t{row} * width_ + column;
}

inline TileCoord Grid::StepWrapped(std::uint32_t column, std::uint32_t row, std::uint32_t direction) const {
    if (!power_of_two_sizes_ || direction >= kTileDirections) {
        return StepTileInDirection(width_, height_, column, row, direction);
    }
    // An unsigned remainder by a power of two is the low bits.
    const TileStep step = (column & 1) != 0 ? kOddColumnSteps[direction] : kEvenColumnSteps[direction];
    return {(column + static_cast<std::uint32_t>(step.column)) & (width_ - 1),
            (row + static_cast<std::uint32_t>(step.row)) & (height_ - 1)};
}

inline std::size_t Grid::CellIndexAtPoint(float x, float y) const {
    const TileCoord tile = TileAtPoint(x, y);
    return std::size_t{tile.row} * width_ + tile.column;
}

inline TileCoord Grid::TileAtPoint(float x, float y) const {
    if (half_shift_ < 0) {
        return PointToStaggeredTile(cell_size_, width_, height_, x, y);
    }
    return detail::StaggeredTileOfHalfCell(cell_size_ / 2, half_shift_, width_, height_, x, y);
}

}  // namespace tdm::object
