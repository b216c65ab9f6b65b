/*
 * Does the arithmetic of 16-bit drawing: packing colours, filling, copying and tinting pixels, and
 * clipping rectangles. The clipping and visibility functions compute numbers only, while the pixel
 * loops trust the pointers and sizes they get, so clipping has to come first. Functions with a row
 * step find their rows through one shared helper; the tint instead runs over one unbroken block.
 * Intersection, blit clipping and the sprite test count edges that merely touch as meeting, so a
 * positive answer can still mean zero width or height.
 */
#include "foundation/Pixel16.h"

#include <algorithm>
#include <cstring>

namespace tdm::foundation {

namespace {

// One row step further, for row steps that may be negative (bottom-up buffers).
template <typename Pixel>
Pixel* RowAt(Pixel* base, std::ptrdiff_t row_step, std::int32_t row) {
    // The row is widened before the multiplication, so a large or negative offset is formed at
    // pointer width.
    return base + static_cast<std::ptrdiff_t>(row) * row_step;
}

bool HasArea(const SizeRect& size) {
    return size.width > 0 && size.height > 0;
}

}  // namespace

bool Rect::Intersect(const Rect& a, const Rect& b, Rect& out) {
    // Strict comparisons let touching edges through: 0..10 and 10..20 give left = right = 10 and
    // true. The result is built completely before it is assigned, so out may be the same object as
    // a or b.
    if (a.right < b.left || b.right < a.left || a.bottom < b.top || b.bottom < a.top) {
        return false;
    }
    out = Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    return true;
}

// Each channel keeps its top bits, moved to its field. For r = 255, g = 128, b = 8 the 565 form is
// 0xF800 + 0x0400 + 1 = 0xFC01, and the 555 form is 0x7C00 + 0x0200 + 1 = 0x7E01 with the top bit
// clear.
std::uint16_t PackRgb16(bool rgb555, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const unsigned red = r;
    const unsigned green = g;
    const unsigned blue = b;
    if (rgb555) {
        return static_cast<std::uint16_t>(((red & 0xF8u) << 7) | ((green & 0xF8u) << 2) | (blue >> 3));
    }
    return static_cast<std::uint16_t>(((red & 0xF8u) << 8) | ((green & 0xFCu) << 3) | (blue >> 3));
}

std::uint16_t FillPixels16(std::uint16_t* pixels, std::size_t count, std::uint16_t value) {
    std::fill_n(pixels, count, value);
    return value;
}

void FillRect16(std::uint16_t* start, std::ptrdiff_t row_step, const SizeRect& size, std::uint16_t value) {
    if (!HasArea(size)) {
        return;
    }
    for (std::int32_t row = 0; row < size.height; ++row) {
        std::fill_n(RowAt(start, row_step, row), size.width, value);
    }
}

void FillRectColorKeepHigh(std::uint32_t* pixels32, std::ptrdiff_t row_step, const SizeRect& size,
                           std::uint16_t colour) {
    if (!HasArea(size)) {
        return;
    }
    for (std::int32_t row = 0; row < size.height; ++row) {
        std::uint32_t* pixel = RowAt(pixels32, row_step, size.y + row) + size.x;
        for (std::int32_t column = 0; column < size.width; ++column, ++pixel) {
            *pixel = (*pixel & 0xFFFF0000u) | colour;
        }
    }
}

namespace {

// Eight 16-bit pixels at once (a vector of the compiler's: SSE2 on x86-64,
// plain code elsewhere): each lane becomes the source's, or stays the
// destination's where the source lane equals the key.
using PixelLanes = std::uint16_t __attribute__((vector_size(16)));

}  // namespace

void BlitColorKeyed16(const std::uint16_t* source, std::ptrdiff_t source_step, std::uint16_t* destination,
                      std::ptrdiff_t destination_step, std::int32_t width, std::int32_t height, std::uint16_t key) {
    PixelLanes keys;
    for (int lane = 0; lane < 8; ++lane) {
        keys[lane] = key;
    }
    for (std::int32_t row = 0; row < height; ++row) {
        const std::uint16_t* from = RowAt(source, source_step, row);
        std::uint16_t* to = RowAt(destination, destination_step, row);
        std::int32_t column = 0;
        // Whole groups of eight go first and the loop below takes the rest: width 19 gives groups
        // at 0 and 8, then single pixels 16 to 18. The test on column + 8 keeps a group from
        // reading or writing past the row.
        for (; column + 8 <= width; column += 8) {
            PixelLanes lanes_from;
            PixelLanes lanes_to;
            // Copying through memcpy allows rows that are not aligned to 16 bytes.
            std::memcpy(&lanes_from, from + column, sizeof lanes_from);
            std::memcpy(&lanes_to, to + column, sizeof lanes_to);
            // The comparison gives signed lanes of all ones where equal.
            const auto equal = lanes_from == keys;
            PixelLanes keep;
            std::memcpy(&keep, &equal, sizeof keep);
            // Lanes equal to the key are written back with the value just read, so a group store
            // touches all eight destination pixels; the single-pixel loop skips keyed ones.
            const PixelLanes merged = (lanes_from & ~keep) | (lanes_to & keep);
            std::memcpy(to + column, &merged, sizeof merged);
        }
        for (; column < width; ++column) {
            if (from[column] != key) {
                to[column] = from[column];
            }
        }
    }
}

void TintPixels16(std::uint16_t* pixels, std::int32_t width, std::int32_t height, std::int32_t mode,
                  std::uint32_t masks, const std::uint16_t colours[3]) {
    if (width <= 0 || height <= 0 || mode < 1 || mode > 4) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const unsigned half_mask = masks & 0xFFFFu;
    const unsigned quarter_mask = masks >> 16;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned p = pixels[i];
        // The masks must clear the low bits of each channel, or the shift moves them into the
        // channel below. In 565, masks 0xF7DE (half) and 0xE79C (quarter) turn 0xFFFF into 0x7BEF
        // and 0x39E7, so mode 1 gives 0xB5D6 plus colours[0].
        const unsigned half = (p & half_mask) >> 1;
        const unsigned quarter = (p & quarter_mask) >> 2;
        unsigned tinted = p;
        switch (mode) {
            case 1: tinted = half + quarter + colours[0]; break;
            case 2: tinted = half + colours[1]; break;
            case 3: tinted = quarter + colours[2]; break;
            case 4: tinted = 0xFFFFu; break;
        }
        pixels[i] = static_cast<std::uint16_t>(tinted);
    }
}

void ClipRectToSurface(SizeRect& out, std::int32_t surface_width, std::int32_t surface_height, const Rect& rect) {
    out = SizeRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    // With the corner moved to 0, the size equals the far edge. This must precede the right and
    // bottom cuts, which subtract the corrected corner: left -10, right 50 on a surface 40 wide
    // gives width 50, then 40 - 0 = 40.
    if (rect.top < 0) {
        out.y = 0;
        out.height = rect.bottom;
    }
    if (rect.left < 0) {
        out.x = 0;
        out.width = rect.right;
    }
    if (rect.right > surface_width) {
        out.width = surface_width - out.x;
    }
    if (rect.bottom > surface_height) {
        out.height = surface_height - out.y;
    }
}

bool ScaleOfMode(std::int32_t mode, float& out) {
    constexpr float kScales[] = {2.0f, 1.0f, 0.5f};
    if (mode < 0 || mode > 2) {
        return false;
    }
    out = kScales[mode];
    return true;
}

void ClipBlit(ClipResult& result, const ClipRegion& clip, std::int32_t& dx, std::int32_t& dy, std::int32_t& sx,
              std::int32_t& sy, std::int32_t& sx2, std::int32_t& sy2) {
    result = ClipResult{};
    // 64-bit signed throughout: the region is unsigned and the blit signed, and
    // a blit that starts left of or above the screen must compare as negative.
    const std::int64_t x = clip.x;
    const std::int64_t y = clip.y;
    std::int64_t clip_right = x + clip.width;
    std::int64_t clip_bottom = y + clip.height;
    // Half size rounds down (101 becomes 50). Doubling is done in 64 bits, as the unsigned 32-bit
    // product could wrap.
    if (!clip.fixed) {
        if (clip.scale_mode == kScaleHalf) {
            clip_right = x + clip.width / 2;
            clip_bottom = y + clip.height / 2;
        } else if (clip.scale_mode == kScaleDouble) {
            clip_right = x + 2 * static_cast<std::int64_t>(clip.width);
            clip_bottom = y + 2 * static_cast<std::int64_t>(clip.height);
        }
    }
    std::int64_t to_x = dx;
    std::int64_t to_y = dy;
    std::int64_t from_x = sx;
    std::int64_t from_y = sy;
    std::int64_t from_x2 = sx2;
    std::int64_t from_y2 = sy2;
    // A blit wholly outside leaves all six coordinates as they were and the result not visible.
    if (clip_right < to_x || clip_bottom < to_y || from_x2 + to_x - from_x < x || from_y2 + to_y - from_y < y) {
        return;
    }
    // Source and destination move by the same amount, so the blit's right edge stays put. With the
    // region starting at 0, dx = -10 and columns 0..32 become dx = 0 and columns 10..32.
    if (to_x < x) {
        from_x += x - to_x;
        to_x = x;
    }
    // Only the source end is cut here: dx = 90 with columns 0..32 against a right edge of 100
    // leaves columns 0..10.
    if (to_x + (from_x2 - from_x) > clip_right) {
        from_x2 = from_x + clip_right - to_x;
    }
    if (to_y < y) {
        from_y += y - to_y;
        to_y = y;
    }
    if (to_y + (from_y2 - from_y) > clip_bottom) {
        from_y2 = from_y + clip_bottom - to_y;
    }
    dx = static_cast<std::int32_t>(to_x);
    dy = static_cast<std::int32_t>(to_y);
    sx = static_cast<std::int32_t>(from_x);
    sy = static_cast<std::int32_t>(from_y);
    sx2 = static_cast<std::int32_t>(from_x2);
    sy2 = static_cast<std::int32_t>(from_y2);
    result.visible = true;
    if (clip.report) {
        result.reported = true;
        result.changed = Rect{dx, dy, static_cast<std::int32_t>(to_x + from_x2 - from_x),
                              static_cast<std::int32_t>(to_y + from_y2 - from_y)};
    }
}

bool SpriteRectVisible(const SpriteRect& sprite, std::int32_t dx, std::int32_t dy, std::int32_t sx, std::int32_t sy,
                       std::int32_t sx2, std::int32_t sy2, std::int32_t size) {
    const std::int64_t x = sprite.x;
    const std::int64_t y = sprite.y;
    std::int64_t right = x + sprite.width;
    std::int64_t bottom = y + sprite.height;
    // A fixed sprite keeps its plain size unless scale_anyway overrides that.
    if (sprite.scale_mode != kScaleNormal && (!sprite.fixed || sprite.scale_anyway)) {
        if (sprite.scale_mode == kScaleDouble) {
            right = x + 2 * static_cast<std::int64_t>(sprite.width);
            bottom = y + 2 * static_cast<std::int64_t>(sprite.height);
        } else if (sprite.scale_mode == kScaleHalf) {
            right = x + sprite.width / 2;
            bottom = y + sprite.height / 2;
        } else {
            // Here size is the edge itself and is not added to x or y.
            right = size;
            bottom = size;
        }
    }
    // Widening the first operand makes the whole sum 64-bit, so extreme coordinates cannot
    // overflow.
    const std::int64_t blit_right = static_cast<std::int64_t>(dx) + sx2 - sx;
    const std::int64_t blit_bottom = static_cast<std::int64_t>(dy) + sy2 - sy;
    return !(right < dx || bottom < dy || blit_right < x || blit_bottom < y);
}

}  // namespace tdm::foundation
