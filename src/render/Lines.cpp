/*
 * Turns two end points into a LineRecord and walks it one pixel at a time along its longer axis,
 * plotting the points that pass the bounds test. SetupLine must have returned true before the
 * record is drawn, as it leaves the record unwritten otherwise. DrawLine16 and DrawLine32 then
 * choose a stepper by x_major. The two steppers are shared by both buffer kinds, and the Plot16 or
 * Plot32 passed in decides how a pixel is stored.
 */
#include "render/Lines.h"

#include <cstddef>
#include <cstdlib>
#include <utility>

namespace tdm::render {

namespace {

struct Plot16 {
    std::uint16_t* target;
    std::int32_t pitch;
    std::uint16_t colour;
    void operator()(std::int64_t x, std::int64_t y) const {
        // There is no bounds check here: the steppers call Inside first, because a negative
        // coordinate would become a huge index.
        target[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) + static_cast<std::size_t>(x)] = colour;
    }
};

struct Plot32 {
    std::uint32_t* world;
    std::int32_t pitch;
    std::uint16_t colour;
    void operator()(std::int64_t x, std::int64_t y) const {
        std::uint32_t& entry =
            world[static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) + static_cast<std::size_t>(x)];
        // Replaces the low 16 bits only: 0x12345678 with colour 0xABCD becomes 0x1234ABCD.
        entry = (entry & 0xFFFF0000u) | colour;
    }
};

// Whether (x, y) lies inside [0, bx) x [0, by), compared as unsigned values.
inline bool Inside(std::int64_t x, std::int64_t y, std::int32_t bx, std::int32_t by) {
    // As unsigned, -1 becomes 4294967295, so one comparison per axis rejects both sides. The last
    // two tests reject values beyond 32 bits, whose low half alone could look inside.
    return static_cast<std::uint32_t>(x) < static_cast<std::uint32_t>(bx) &&
           static_cast<std::uint32_t>(y) < static_cast<std::uint32_t>(by) && x == static_cast<std::int32_t>(x) &&
           y == static_cast<std::int32_t>(y);
}

template <typename Plot>
void StepXMajor(const LineRecord& line, const Plot& plot, std::int32_t width, std::int32_t height,
                std::int32_t later_width, std::int32_t later_height) {
    std::int64_t x = line.x;
    std::int64_t y = line.y;
    if (Inside(x, y, width, height)) {
        plot(x, y);
    }
    // The sign of d tells whether y steps too, and a tie steps. With dx 4 and dy 2, d runs 0, -4,
    // 0, -4 and the rows are 0, then 1, 1, 2, 2. It is 64-bit because the doubled lengths can
    // exceed 32 bits.
    std::int64_t d = 2 * static_cast<std::int64_t>(line.dy) - line.dx;
    // Points outside the bounds are still stepped through, so clipping does not change which
    // pixels the visible part covers.
    for (std::int32_t n = 0; n < line.dx; ++n) {
        x += line.step_x;
        if (d >= 0) {
            y += 1;
            d += 2 * (static_cast<std::int64_t>(line.dy) - line.dx);
        } else {
            d += 2 * static_cast<std::int64_t>(line.dy);
        }
        if (Inside(x, y, later_width, later_height)) {
            plot(x, y);
        }
    }
}

template <typename Plot>
void StepYMajor(const LineRecord& line, const Plot& plot, std::int32_t width, std::int32_t height) {
    std::int64_t x = line.x;
    if (Inside(x, line.y, width, height)) {
        plot(x, line.y);
    }
    std::int64_t d = 2 * static_cast<std::int64_t>(line.dx) - line.dy;
    for (std::int32_t n = 1; n <= line.dy; ++n) {
        if (d >= 0) {
            x += line.step_x;
            d += 2 * (static_cast<std::int64_t>(line.dx) - line.dy);
        } else {
            d += 2 * static_cast<std::int64_t>(line.dx);
        }
        const std::int64_t y = static_cast<std::int64_t>(line.y) + n;
        if (Inside(x, y, width, height)) {
            plot(x, y);
        }
    }
}

}  // namespace

bool SetupLine(std::int32_t clip_width, std::int32_t clip_height, std::int32_t x0, std::int32_t y0, std::int32_t x1,
               std::int32_t y1, LineRecord& out) {
    if (x0 >= clip_width || x1 < 0 || y0 >= clip_height || y1 <= 0) {
        return false;
    }
    // Swapping both pairs keeps the same segment and makes dy non-negative, which the steppers
    // need as they only ever add to y.
    if (y1 < y0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    out.x = x0;
    out.y = y0;
    const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
    // A vertical line gets -1 too, but it is never applied: with dx 0, d stays at -dy in
    // StepYMajor.
    out.step_x = dx <= 0 ? -1 : 1;
    out.dy = static_cast<std::int32_t>(static_cast<std::int64_t>(y1) - y0);
    out.dx = static_cast<std::int32_t>(dx < 0 ? -dx : dx);
    // An exact diagonal counts as y-major; there d stays at dy and x steps on every row.
    out.x_major = out.dy < out.dx ? 1 : 0;
    return true;
}

void LineXMajor16(const LineRecord& line, std::uint16_t colour, std::uint16_t* target, std::int32_t pitch,
                  std::int32_t clip_width, std::int32_t clip_height) {
    // In a 100 x 50 box the start may lie at x 99, while later points reach only x 98 and y 48.
    StepXMajor(line, Plot16{target, pitch, colour}, clip_width, clip_height, clip_width - 1, clip_height - 1);
}

void LineYMajor16(const LineRecord& line, std::uint16_t colour, std::uint16_t* target, std::int32_t pitch,
                  std::int32_t clip_width, std::int32_t clip_height) {
    StepYMajor(line, Plot16{target, pitch, colour}, clip_width, clip_height);
}

void LineXMajor32(const LineRecord& line, std::uint16_t colour, std::uint32_t* world, std::int32_t pitch,
                  std::int32_t clip_width, std::int32_t clip_height) {
    StepXMajor(line, Plot32{world, pitch, colour}, clip_width, clip_height, clip_width, clip_height);
}

void LineYMajor32(const LineRecord& line, std::uint16_t colour, std::uint32_t* world, std::int32_t pitch,
                  std::int32_t clip_width, std::int32_t clip_height) {
    StepYMajor(line, Plot32{world, pitch, colour}, clip_width, clip_height);
}

void DrawLine16(const LineRecord& line, std::uint16_t colour, std::uint16_t* target, std::int32_t pitch,
                std::int32_t clip_width, std::int32_t clip_height) {
    (line.x_major != 0 ? LineXMajor16 : LineYMajor16)(line, colour, target, pitch, clip_width, clip_height);
}

void DrawLine32(const LineRecord& line, std::uint16_t colour, std::uint32_t* world, std::int32_t pitch,
                std::int32_t clip_width, std::int32_t clip_height) {
    (line.x_major != 0 ? LineXMajor32 : LineYMajor32)(line, colour, world, pitch, clip_width, clip_height);
}

}  // namespace tdm::render
