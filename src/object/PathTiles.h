// The path tiles: the player's ground work burned into the map view's cache.
//
// Grass, the nine paving surfaces and the footpaths are drawn into the cache
// of the island image (burned in, not redrawn each frame), so a tile is
// redrawn whenever its flag word changes: by placement and painting, by
// construction, by the map view's restores, by the world script, and for the
// whole island once after a saved map has been read. What a tile shows is
// decided by the grid's flag word alone: the grass bits, the surface number
// (bits 24-27) and the path bit; the edges around paths come from the
// neighbour mask (bits 16-23: bit 16 + k when the tile in direction k is a
// path), which these path tiles keep up to date, through the path tileset's
// autotile table. On sand the edges come from the beach-edge tileset.
//
// One PathTiles exists per world, made with the scenario's two tileset names
// and registered in the game context while it exists. Its sprite instances
// come from the sprite bank and go back to it with the path tiles; without a
// sprite bank or a map view nothing is drawn, but the neighbour masks are
// still kept. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "object/WorldPoint.h"

namespace tdm::object {

class Grid;
class SpriteInstance;

inline constexpr std::uint32_t kPathSurfaceCount = 9;

class PathTiles {
public:
    // The path tiles of a world, registered in the game context. The path
    // tileset's sprite document (sprites/<name in lower case>.json of the
    // active pack) must hold an autotile table; when it cannot be read or has
    // none, "FatalError: path tiles <name>: <error>" is logged and the process
    // exits with code 1. Without names the tilesets are "PathTile_10" and
    // "PathTile_10b".
    static std::unique_ptr<PathTiles> Create(const std::optional<std::string>& pavement_name,
                                             const std::optional<std::string>& beach_edge_name);
    // Frees the path tiles (which may be null).
    static void Destroy(std::unique_ptr<PathTiles> tiles);
    // Hands the instances back to the sprite bank and clears the game
    // context's slot when it holds these path tiles.
    ~PathTiles();
    PathTiles(const PathTiles&) = delete;
    PathTiles& operator=(const PathTiles&) = delete;

    // Redraws tile (column, row) from its flag word; nothing for a column
    // above 127 or a row outside 1-127. A path tile also adds itself to its
    // neighbours' masks; with `remove` the tile takes itself out of them. Its
    // non-path neighbours are redrawn either way, and scenery over the tile is
    // burned again.
    void DrawTile(std::uint32_t column, std::uint32_t row, bool remove);
    // Redraws the tiles a screen rectangle shows, row by row.
    void DrawRect(const ScreenRect& rect);
    // Redraws every tile of columns and rows 1-127 whose flag word is not 0,
    // showing the loading progress after every fourth column.
    void RedrawAll();
    // Replaces the tile's surface number by bits 0-3 of `surface` and returns
    // the new flag word; the caller redraws the tile.
    std::uint32_t SetSurface(std::uint32_t column, std::uint32_t row, std::uint32_t surface);

    // The number in characters 9 and 10 of the path tileset's name ("PathTile_10": 10); 0 without digits.
    std::int32_t GetVariantNumber() const;
    std::uint32_t GetFullFrame() const { return full_frame_; }
    const std::string& GetPavementName() const { return pavement_name_; }
    const std::string& GetGrassName() const { return grass_name_; }
    const std::array<std::uint8_t, 256>& autotile_masks() const { return autotile_masks_; }

private:
    PathTiles() = default;
    void UpdateNeighbourMasks(Grid& grid, std::uint32_t column, std::uint32_t row, bool add);
    void ReburnScenery(ScreenPoint cache_point);
    static void BurnFrame(SpriteInstance* sprite, std::int32_t frame, WorldPoint point);

    SpriteInstance* pavement_ = nullptr;
    SpriteInstance* grass_ = nullptr;
    std::array<SpriteInstance*, kPathSurfaceCount> surfaces_{};
    SpriteInstance* beach_edge_ = nullptr;
    std::array<std::uint8_t, 256> autotile_masks_{};
    std::int32_t surface_count_ = 0;
    std::uint32_t full_frame_ = 0;
    std::string pavement_name_;
    std::string grass_name_;
};

}  // namespace tdm::object
