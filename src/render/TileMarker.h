// The marker of one tile on the ground (the placement modes' highlight): a
// dithered diamond of one colour written into the 32-bit world frame.
//
// Every other pixel of the diamond is written, the pattern shifted by one on
// each row; a cell takes the colour (keeping its depth) only when its depth is
// not above the marker's depth for that row, so whatever stands in front of
// the tile stays. Main thread only.
#pragma once

#include <cstdint>

namespace tdm::render {

// A point of the diamond in world-frame pixels.
struct MarkerPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The diamond's corners, in world-frame pixels.
struct TileMarkerShape {
    MarkerPoint top;
    MarkerPoint right;
    MarkerPoint bottom;
    MarkerPoint left;
};

// Fills the diamond into the frame of width x height cells: rows from the top
// corner's down to the bottom corner's, each spanning from the left edge
// (top - left - bottom) to the right edge (top - right - bottom), both edges
// included; in row r (0 at the top corner) the pixels whose x + r has the
// top corner's parity are written. The row depth is top_depth + 16 +
// trunc(16 / scale) x r. A row or pixel outside the frame is skipped. The
// rows are written with the kernel width in use (`CurrentKernelWidth`); both
// widths write the same cells.
void FillTileMarker(std::uint32_t* frame, std::int32_t width, std::int32_t height, const TileMarkerShape& shape,
                    std::int32_t top_depth, float scale, std::uint16_t colour);

}  // namespace tdm::render
