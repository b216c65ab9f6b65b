// Shading of the world buffer by depth: the darkening of everything at or
// behind each row's ground depth, and the dithered, depth-tested diamond that
// highlights one tile.
//
// The world buffer's entries hold the depth in bits 31-16 and the colour in
// bits 15-0; a larger depth is nearer. Main thread.
#pragma once

#include <cstdint>

#include "render/ViewProjection.h"

namespace tdm::render {

// The world buffer: width x height entries, row step width.
struct WorldBufferView {
    std::uint32_t* pixels = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Counts of a highlight drawn with counters: dots hidden behind nearer
// entries, and dots drawn.
struct HighlightCounters {
    std::uint32_t hidden = 0;
    std::uint32_t drawn = 0;
};

// The tile a highlight covers and how the view shows it.
struct TileHighlight {
    std::uint32_t cell_size = 0;
    TileCoord tile;
    TileCoord neighbour2;  // the tile's neighbour in direction 2
    TileCoord neighbour3;  // and in direction 3
    WorldPoint top_point;  // the tile's top point (Grid::TileTopPoint)
    std::int32_t camera_x = 0;
    std::int32_t camera_y = 0;
    std::int32_t zoom_level = 1;
    float scale = 1.0f;
    std::int32_t depth_offset = 0;
    std::int32_t depth_scale = 0;
    std::uint16_t colour = 0;
};

// Halves the colour ((c & half_mask) >> 1) of every entry of buffer row i
// whose depth is not above the ground depth of map row camera_y + i.
void DarkenBelowRows(const WorldBufferView& view, std::int32_t camera_y, std::int32_t depth_offset,
                     std::int32_t depth_scale, std::uint16_t half_mask);

// Draws the tile's diamond, row by row from its top corner through its middle
// corner (widening by 4) to its bottom corner (narrowing by 4), one dot every
// other pixel; returns 16 / scale, the depth step per row.
float DrawTileHighlight(const WorldBufferView& view, const HeightField& field, const TileHighlight& tile,
                        HighlightCounters* counters);

// One row a of the diamond, centred on column b and c pixels wide, at depth
// `depth`: a dot is drawn where the entry's depth is not above `depth`.
void HighlightSpan(const WorldBufferView& view, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t depth,
                   std::uint16_t colour, HighlightCounters* counters);

}  // namespace tdm::render
