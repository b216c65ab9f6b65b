// One-colour lines clipped point by point, into a 16-bit target or into the
// world buffer's colour halves.
//
// SetupLine orders the end points downwards and rejects a line that cannot
// touch the clip box; the steppers then walk Bresenham's line and plot only
// the points inside their bounds (x and y compared as unsigned values). The
// 16-bit x-major stepper keeps its later points one short of the clip box's
// right and bottom edges; the others use the whole box. Buffers are the
// caller's and hold at least `height` rows of `pitch` entries.
#pragma once

#include <cstdint>

namespace tdm::render {

struct LineRecord {
    std::int32_t x = 0;   // the start
    std::int32_t y = 0;
    std::int32_t dx = 0;  // |x1 - x0|
    std::int32_t dy = 0;  // y1 - y0, never negative
    std::int32_t step_x = 1;
    std::uint8_t x_major = 0;  // dy < dx
};

// False when x0 >= width, x1 < 0, y0 >= height or y1 <= 0 (tested before the
// end points are swapped to run downwards).
bool SetupLine(std::int32_t clip_width, std::int32_t clip_height, std::int32_t x0, std::int32_t y0, std::int32_t x1,
               std::int32_t y1, LineRecord& out);

// The line in `colour` on a 16-bit target (pitch in pixels).
void DrawLine16(const LineRecord& line, std::uint16_t colour, std::uint16_t* target, std::int32_t pitch,
                std::int32_t clip_width, std::int32_t clip_height);
// The line's colour into the world buffer; each entry keeps its depth half.
void DrawLine32(const LineRecord& line, std::uint16_t colour, std::uint32_t* world, std::int32_t pitch,
                std::int32_t clip_width, std::int32_t clip_height);

void LineXMajor16(const LineRecord& line, std::uint16_t colour, std::uint16_t* target, std::int32_t pitch,
                  std::int32_t clip_width, std::int32_t clip_height);
void LineYMajor16(const LineRecord& line, std::uint16_t colour, std::uint16_t* target, std::int32_t pitch,
                  std::int32_t clip_width, std::int32_t clip_height);
void LineXMajor32(const LineRecord& line, std::uint16_t colour, std::uint32_t* world, std::int32_t pitch,
                  std::int32_t clip_width, std::int32_t clip_height);
void LineYMajor32(const LineRecord& line, std::uint16_t colour, std::uint32_t* world, std::int32_t pitch,
                  std::int32_t clip_width, std::int32_t clip_height);

}  // namespace tdm::render
