// The renderer's innermost loops over 8-bit images and world-buffer
// rectangles, and the translucent blend.
//
// Kernels take their records by value and raw buffers owned by the caller;
// they allocate nothing, keep no state and never fail. They trust rectangles
// produced by the clip step: every addressed entry exists. Any thread.
//
// Buffers: 16-bit colour targets (RGB565 or RGB555; the kernels use only the
// blend masks), the 32-bit world buffer (bits 31-16 depth, 15-0 colour) and
// 8-bit byte buffers (the light buffer).
#pragma once

#include <array>
#include <cstdint>

namespace tdm::render {

// The geometry of one frame blit: destination row step (entries), the
// destination of source pixel (clip_x0, clip_y0), the frame size, and the
// visible source columns [clip_x0, clip_x1) and rows [clip_y0, clip_y1).
struct SpanRect {
    std::int32_t dst_pitch = 0;
    std::int32_t dst_x = 0;
    std::int32_t dst_y = 0;
    std::int32_t src_w = 0;
    std::int32_t src_h = 0;
    std::int32_t clip_x0 = 0;
    std::int32_t clip_y0 = 0;
    std::int32_t clip_x1 = 0;
    std::int32_t clip_y1 = 0;
};

// Narrows the block to a destination of width x height entries: the source
// columns and rows that would land outside it leave the visible window, the
// destination moving with the window's first column and row. The clip step
// bounds a block by the screen's clip box only; a target smaller than the
// screen (a GUI surface) needs this before a kernel writes into it. False
// when nothing of the frame lands inside.
bool ClipSpanToDestination(SpanRect& block, std::int32_t width, std::int32_t height);

// An 8-bit image's rectangle (src_pitch its row step) and where it lands.
struct ImageRect {
    std::int32_t src_pitch = 0;
    std::int32_t dst_pitch = 0;
    std::int32_t src_x = 0;
    std::int32_t src_y = 0;
    std::int32_t dst_x = 0;
    std::int32_t dst_y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A rectangle of world-buffer entries: width x height from (src_x, src_y) of
// a buffer of row step src_pitch to (dst_x, dst_y) of one of row step
// dst_pitch (entries).
struct CopyRect {
    std::uint32_t src_pitch = 0;
    std::uint32_t src_x = 0;
    std::uint32_t src_y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t dst_pitch = 0;
    std::uint32_t dst_x = 0;
    std::uint32_t dst_y = 0;
};

// The three highlight tints of the pixel format, roughly a quarter, a half
// and three quarters of white (RGB565 0x39E7, 0x7BEF, 0xB5D6).
using HighlightTints = std::array<std::uint16_t, 3>;
inline constexpr HighlightTints kHighlightTints565 = {0x39E7, 0x7BEF, 0xB5D6};
inline constexpr HighlightTints kHighlightTints555 = {0x1CE7, 0x3DEF, 0x5AD6};

// Blend masks word: bits 15-0 the half mask H, bits 31-16 the quarter mask Q.
inline constexpr std::uint32_t kBlendMasks565 = 0xE79Cu << 16 | 0xF7DEu;
inline constexpr std::uint32_t kBlendMasks555 = 0x739Cu << 16 | 0x7BDEu;

// The translucent pixel byte b (bits 7-6 the level, 5-0 the palette index)
// over the colour d: level 0 the palette colour c, 1 three quarters c, 2 half
// and half, 3 one quarter c.
std::uint16_t BlendTranslucent16(std::uint8_t b, std::uint16_t d, const std::uint16_t* palette, std::uint32_t masks);

// Each byte of source rows clip_y0 .. clip_y1 - 1 and columns clip_x0 ..
// clip_x1 - 1 (row step src_w) raises the destination byte it lands on to the
// larger of the two.
void BlitMax8(std::uint8_t* destination, const std::uint8_t* source, SpanRect rect);

// Every non-zero source byte s writes palette[s]; dst_pitch is in bytes and
// dst_y is not applied.
void BlitImageKeyed16(std::uint16_t* destination, const std::uint8_t* image, const std::uint16_t* palette,
                      ImageRect rect);

// Each source byte s (all of them, or only non-zero ones with `skip_zero`)
// replaces the colour half of its world-buffer entry with palette[s] &
// colour_mask; the depth half stays.
void BlitImage32(std::uint32_t* destination, const std::uint8_t* image, const std::uint16_t* palette, ImageRect rect,
                 bool skip_zero, std::uint16_t colour_mask);

// Copies world-buffer entries, lighting water pixels by their highlight code
// (the byte of `codes` at the source entry's index): 1 three quarters of the
// colour plus tint 1, 2 half plus tint 2, 3 a quarter plus tint 3, 4 white
// (0xFFFF); any other code, and every entry with bit 16 set, keeps its colour.
// At full size without codes the rectangle is copied whole, bottom row first,
// so an overlapping copy to a lower place in one buffer is safe. At half size
// every other source row and column lands on half the destination position,
// and lit entries lose their depth. Nothing happens without a source or for
// an empty rectangle.
void BlitWaterRect32(std::uint32_t* destination, const std::uint32_t* source, const std::uint8_t* codes,
                     CopyRect rect, std::uint32_t masks, HighlightTints tints, bool half);

}  // namespace tdm::render
