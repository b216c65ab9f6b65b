// Small pure operations on 16-bit pixel buffers and integer rectangles, shared
// by the renderer, the sprite and map drawing and the GUI.
//
// Pixels are RGB565, or RGB555 when the renderer runs in its 555 format. Pixel
// buffers are arrays of unsigned 16-bit values whose row steps are counted in
// pixels. None of these functions allocates, keeps state or checks its
// buffers: the caller guarantees that every addressed pixel exists. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tdm::foundation {

// A rectangle by its four edges. Whether right and bottom lie inside depends on
// the operation: Intersect counts them in, ClipRectToSurface does not.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    // Edges inclusive, so rectangles that only touch overlap. False when they
    // are apart (out unchanged); else true and out = the common part.
    static bool Intersect(const Rect& a, const Rect& b, Rect& out);

    friend bool operator==(const Rect&, const Rect&) = default;
};

// A rectangle by its corner and size; width and height are pixel counts.
struct SizeRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const SizeRect&, const SizeRect&) = default;
};

// Drawing scale of sprites and blits.
enum ScaleMode : std::int32_t { kScaleHalf = 0, kScaleNormal = 1, kScaleDouble = 2 };

// Where a blit may land. Unless `fixed`, the region's size follows the scale
// mode (half size halves it, double size doubles it). With `report` the blit
// result names the area that changes.
struct ClipRegion {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool fixed = false;
    std::int32_t scale_mode = kScaleNormal;
    bool report = false;
};

// What ClipBlit decided: whether anything lands, and when reported the changed
// area {dx, dy, dx + sx2 - sx, dy + sy2 - sy} after clipping.
struct ClipResult {
    bool visible = false;
    bool reported = false;
    Rect changed;
};

// The screen rectangle of a sprite for the visibility test.
struct SpriteRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t scale_mode = kScaleNormal;
    bool fixed = false;
    bool scale_anyway = false;
};

// The 16-bit pixel of an 8-bit-per-channel colour; the low bits of each
// channel are dropped.
std::uint16_t PackRgb16(bool rgb555, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Writes `value` into `count` pixels; returns value.
std::uint16_t FillPixels16(std::uint16_t* pixels, std::size_t count, std::uint16_t value);

// Fills `size.height` rows of `size.width` pixels from `start` (size.x and
// size.y are not used: the caller has offset the pointer). Nothing when width
// or height is 0 or less.
void FillRect16(std::uint16_t* start, std::ptrdiff_t row_step, const SizeRect& size, std::uint16_t value);

// On 32-bit pixels: sets the low 16 bits of each pixel of the rectangle (from
// row size.y, column size.x) to `colour` and keeps the high 16 bits. Nothing
// when width or height is 0 or less.
void FillRectColorKeepHigh(std::uint32_t* pixels32, std::ptrdiff_t row_step, const SizeRect& size,
                           std::uint16_t colour);

// Copies `height` rows of `width` pixels, leaving the destination as it is
// where the source pixel equals `key`.
void BlitColorKeyed16(const std::uint16_t* source, std::ptrdiff_t source_step, std::uint16_t* destination,
                      std::ptrdiff_t destination_step, std::int32_t width, std::int32_t height, std::uint16_t key);

// Tints width x height contiguous pixels. half = (p & low 16 bits of masks) >> 1
// and quarter = (p & high 16 bits of masks) >> 2; mode 1 gives half + quarter +
// colours[0], mode 2 half + colours[1], mode 3 quarter + colours[2], mode 4
// white (0xFFFF); other modes leave the pixels alone. Sums wrap at 16 bits.
void TintPixels16(std::uint16_t* pixels, std::int32_t width, std::int32_t height, std::int32_t mode,
                  std::uint32_t masks, const std::uint16_t colours[3]);

// Converts an edge rectangle (right and bottom exclusive) into the part on a
// surface, as corner and size. The result may have a width or height of 0 or
// less; callers then draw nothing.
void ClipRectToSurface(SizeRect& out, std::int32_t surface_width, std::int32_t surface_height, const Rect& rect);

// The size factor of a scale mode: 2.0 for half size (mode 0), 1.0 for normal,
// 0.5 for double size. False and `out` unchanged for any other mode.
bool ScaleOfMode(std::int32_t mode, float& out);

// Clips a blit of the source columns sx..sx2 and rows sy..sy2 to the
// destination point (dx, dy) against the clip region, adjusting all six in
// place. Comparisons are made on signed values wide enough that no sum wraps.
void ClipBlit(ClipResult& result, const ClipRegion& clip, std::int32_t& dx, std::int32_t& dy, std::int32_t& sx,
              std::int32_t& sy, std::int32_t& sx2, std::int32_t& sy2);

// Whether a blit of the source columns sx..sx2 and rows sy..sy2 to (dx, dy)
// can touch the sprite rectangle; `size` stands in for the rectangle's right
// and bottom edges under a scale mode other than 0, 1 and 2.
bool SpriteRectVisible(const SpriteRect& sprite, std::int32_t dx, std::int32_t dy, std::int32_t sx, std::int32_t sy,
                       std::int32_t sx2, std::int32_t sy2, std::int32_t size);

}  // namespace tdm::foundation
