// The blit layer: the one front door to the renderer's pixel kernels.
//
// Everything that puts sprite frames, images, shadows, water or light masks
// into a buffer calls one of these operations. An operation takes the target
// buffer, the source pixels, usually a palette, and a rectangle as separate
// integers; it packs the integers into the kernel's parameter block on the
// stack, adds what the kernel needs from the game context (the blend masks and
// white shades of the pixel format, the renderer's zoom level, light buffer
// and target surface), fixes the kernel's variant (mode, half size,
// translucency, colour key) and, where it has one, bumps its counter.
//
// Buffers: the 32-bit world buffer ("frame32": depth in bits 31-16, colour in
// 15-0, pitch in entries), 16-bit surfaces (pitch in pixels for the run-length
// blits, in bytes for the 8-bit image blit) and 8-bit maps (pitch in bytes:
// the renderer's light buffer and the light masks of buildings and scenery).
// Run-length frames are those of render/RleKernels.h; "R" below is the nine
// fields of SpanRect: pitch, x, y, width, height, clip left, clip top, clip
// right, clip bottom.
//
// The operations keep no state and allocate nothing; the counters are atomic.
// Main thread (they read the renderer and the game context).
#pragma once

#include <array>
#include <cstdint>

#include "foundation/Pixel16.h"
#include "render/RleKernels.h"
#include "render/SpanKernels.h"

namespace tdm::render {

struct Blit {
    // Run-length frames into the world buffer through the depth-ramp select
    // kernel (BlitRleDepth32). The mode: a mark gives the select mode (the
    // light buffer marked under every drawn pixel); otherwise zoom level 2
    // gives the ordinary mode; otherwise the keyline gives the keyline mode,
    // else the ordinary one. Zoom level 2 draws at half size in every case.
    // `runs`: the frame's run index when it has one (handed to the kernel).
    static void ActorSelect(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                            std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                            std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth,
                            std::int32_t row_parameter, std::uint8_t mark, std::uint8_t unread,
                            std::uint8_t keyline, const RleRunIndex* runs = nullptr);
    // The same with the destination pitch and point, the frame's size and its
    // visible part as one block.
    static void ActorSelectBlock(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                                 const SpanRect& block, std::int32_t depth, std::int32_t row_parameter,
                                 std::uint8_t mark, std::uint8_t keyline, const RleRunIndex* runs = nullptr);
    // The select mode, half size at zoom level 2.
    static void DepthLitSelect(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                               std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                               std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth,
                               std::int32_t row_parameter);
    // Fixed variants: ordinary full and half size, keyline, select full and
    // half size.
    static void RleDepth(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                         std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                         std::int32_t clip_bottom, std::int32_t depth, std::int32_t row_parameter);
    static void RleDepthHalf(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                             std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                             std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth,
                             std::int32_t row_parameter);
    static void RleDepthKeyline(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                                std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                                std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                                std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth,
                                std::int32_t row_parameter);
    static void RleDepthLit(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                            std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                            std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth,
                            std::int32_t row_parameter);
    static void RleDepthLitHalf(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                                std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                                std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                                std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth,
                                std::int32_t row_parameter);
    // The ground-aligned mode (row parameter 0), full and half size.
    static void RleDepthBottomAnchored(std::uint32_t* frame32, const std::uint8_t* frame,
                                       const std::uint16_t* palette, std::int32_t pitch, std::int32_t x,
                                       std::int32_t y, std::int32_t width, std::int32_t height,
                                       std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                                       std::int32_t clip_bottom, std::int32_t depth);
    static void RleDepthBottomAnchoredHalf(std::uint32_t* frame32, const std::uint8_t* frame,
                                           const std::uint16_t* palette, std::int32_t pitch, std::int32_t x,
                                           std::int32_t y, std::int32_t width, std::int32_t height,
                                           std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                                           std::int32_t clip_bottom, std::int32_t depth);
    // What the select operations share: the blend masks and white of the
    // pixel format; in the select mode the renderer's light buffer with the
    // renderer's width as its pitch (no renderer: none), in the others no
    // light buffer and pitch 0.
    static void SelectBlit(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                           const SpanRect& rect, std::int32_t depth, std::int32_t row_parameter,
                           DepthMode mode, bool half, const RleRunIndex* runs = nullptr);

    // Frames with one depth byte per frame pixel (BlitRleHeight32): opaque
    // or translucent, full or half size.
    static void RleDepthRamp(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint8_t* depth_bytes,
                             const std::uint16_t* palette, std::int32_t pitch, std::int32_t x, std::int32_t y,
                             std::int32_t width, std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                             std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth_base,
                             float depth_scale);
    static void RleDepthRampTranslucent(std::uint32_t* frame32, const std::uint8_t* frame,
                                        const std::uint8_t* depth_bytes, const std::uint16_t* palette,
                                        std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                                        std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                                        std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth_base,
                                        float depth_scale);
    static void RleDepthRampHalf(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint8_t* depth_bytes,
                                 const std::uint16_t* palette, std::int32_t pitch, std::int32_t x, std::int32_t y,
                                 std::int32_t width, std::int32_t height, std::int32_t clip_left,
                                 std::int32_t clip_top, std::int32_t clip_right, std::int32_t clip_bottom,
                                 std::int32_t depth_base, float depth_scale);
    static void RleDepthRampTranslucentHalf(std::uint32_t* frame32, const std::uint8_t* frame,
                                            const std::uint8_t* depth_bytes, const std::uint16_t* palette,
                                            std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                                            std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                                            std::int32_t clip_right, std::int32_t clip_bottom,
                                            std::int32_t depth_base, float depth_scale);
    // Count-only frames as shadows (BlitShadow32); the palette is not read.
    static void RleShadow(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                          std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                          std::int32_t clip_bottom, std::int32_t depth_base);
    static void RleShadowHalf(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                              std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                              std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth_base);
    // What the depth-ramp and shadow operations share, with the blend masks
    // of the pixel format; the shadow kernel reads neither the depth bytes,
    // the palette, the scale nor the translucency.
    static void DepthRampOrShadow(bool shadow, std::uint32_t* frame32, const std::uint8_t* frame,
                                  const std::uint8_t* depth_bytes, const std::uint16_t* palette, const SpanRect& rect,
                                  std::int32_t depth_base, float depth_scale, bool translucent, bool half);

    // In front of everything (depth 0xFFFF): opaque whole-byte palette, or
    // translucent levelled bytes over the stored colour.
    static void RleToFrame32(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                             std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                             std::int32_t clip_right, std::int32_t clip_bottom);
    static void RleToFrame32Translucent(std::uint32_t* frame32, const std::uint8_t* frame,
                                        const std::uint16_t* palette, std::int32_t pitch, std::int32_t x,
                                        std::int32_t y, std::int32_t width, std::int32_t height,
                                        std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                                        std::int32_t clip_bottom);
    // Onto a 16-bit surface (pitch in pixels).
    static void RleToSurface16(std::uint16_t* surface16, const std::uint8_t* frame, const std::uint16_t* palette,
                               std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                               std::int32_t clip_right, std::int32_t clip_bottom);
    static void RleToSurface16Translucent(std::uint16_t* surface16, const std::uint8_t* frame,
                                          const std::uint16_t* palette, std::int32_t pitch, std::int32_t x,
                                          std::int32_t y, std::int32_t width, std::int32_t height,
                                          std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                                          std::int32_t clip_bottom);
    // Translucent: with the renderer's surface mode into the current target
    // surface, which is locked (marking it written and the frame dirty); a
    // target without pixels draws nothing and leaves the frame dirty, else
    // the frame is drawn at (x, y) less the surface's screen position with
    // the surface's pitch and the dirty flag is cleared again. Otherwise into
    // frame32 with R as given.
    static void TranslucentSelect(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                                  std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                                  std::int32_t clip_right, std::int32_t clip_bottom);
    // The run-start ("type 2") draw (BlitRleType2).
    static void RleType2(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                         std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                         std::int32_t clip_bottom);

    // Into 8-bit maps. Each drawn pixel byte b raises its map byte to b - 24
    // (bytes of 24 and less leave it), at full or half size; the third
    // argument is not read.
    static void RleToBytes8(std::uint8_t* map8, const std::uint8_t* frame, const void* unread, std::int32_t pitch,
                            std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                            std::int32_t clip_bottom);
    static void RleToBytes8ZoomOut(std::uint8_t* map8, const std::uint8_t* frame, const void* unread,
                                   std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                                   std::int32_t clip_right, std::int32_t clip_bottom);
    // Clears the map byte under every covered pixel of a count-only frame;
    // the clip rectangle's left, top, right and bottom are the clip fields.
    static void RleCopy32Rect(std::uint8_t* map8, const std::uint8_t* frame, std::int32_t pitch, std::int32_t x,
                              std::int32_t y, std::int32_t width, std::int32_t height, const foundation::Rect& clip);
    // Each byte of the source rectangle [source left, source right) x
    // [source top, source bottom) (row step source pitch) raises the
    // destination byte it lands on (from destination x, y) to the larger of
    // the two; `unread` and `fifth` are not read.
    static void MaxBytes8(std::uint8_t* destination, const std::uint8_t* source, const void* unread,
                          std::int32_t destination_pitch, std::int32_t destination_x, std::int32_t destination_y,
                          std::int32_t source_pitch, std::int32_t fifth, std::int32_t source_left,
                          std::int32_t source_top, std::int32_t source_right, std::int32_t source_bottom);

    // 8-bit image rectangles through a palette. Keyed: index 0 is not drawn.
    // Into a surface the destination pitch is in bytes and the rows start at
    // the destination's first row (destination y is not applied); into the
    // world buffer only the colour half is written, masked by `mask`.
    static void Image8To16Keyed(const std::uint8_t* source8, std::int32_t source_pitch, std::uint16_t* surface16,
                                std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                                std::int32_t destination_x, std::int32_t destination_y, std::int32_t width,
                                std::int32_t height, const std::uint16_t* palette);
    static void Image8To32Keyed(const std::uint8_t* source8, std::int32_t source_pitch, std::uint32_t* frame32,
                                std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                                std::int32_t destination_x, std::int32_t destination_y, std::int32_t width,
                                std::int32_t height, const std::uint16_t* palette);
    static void Image8To32Masked(const std::uint8_t* source8, std::int32_t source_pitch, std::uint32_t* frame32,
                                 std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                                 std::int32_t destination_x, std::int32_t destination_y, std::int32_t width,
                                 std::int32_t height, const std::uint16_t* palette, std::uint16_t mask);
    static void Image8To32Opaque(const std::uint8_t* source8, std::int32_t source_pitch, std::uint32_t* frame32,
                                 std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                                 std::int32_t destination_x, std::int32_t destination_y, std::int32_t width,
                                 std::int32_t height, const std::uint16_t* palette);

    // Water blocks (BlitWaterRect32) with the pixel format's white shades;
    // `mask_bytes` may be null. At full size only the low 16 bits of the
    // source pitch, source x, source y, width and height count.
    static void WaterFull(const std::uint32_t* source32, std::int32_t source_pitch, std::uint32_t* frame32,
                          std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                          std::int32_t destination_x, std::int32_t destination_y, std::int32_t width,
                          std::int32_t height, const std::uint8_t* mask_bytes);
    static void WaterHalf(const std::uint32_t* source32, std::int32_t source_pitch, std::uint32_t* frame32,
                          std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                          std::int32_t destination_x, std::int32_t destination_y, std::int32_t width,
                          std::int32_t height, const std::uint8_t* mask_bytes);

    // The pixel format's words. The getters count each call.
    static std::uint16_t GetMaskHalf();
    static std::uint16_t GetMaskQuarter();
    // Quarter mask in bits 31-16, half mask in bits 15-0.
    static std::uint32_t BlendMasks();
    // Quarter, half and three-quarter white.
    static HighlightTints WhiteShades();
    // Addresses of context words for callers that keep a reference; they stay
    // valid for the process.
    static const std::uint16_t* QuarterMaskWord();
    static const std::uint16_t* WhiteWord();
    static const std::uint16_t* QuarterWhiteWord();
    static const std::uint16_t* HalfWhiteWord();
    static const std::uint16_t* ThreeQuarterWhiteWord();

    // The self-test drivers on their counters, for the init sequence. The
    // first installs the drivers of "ui.blit-selector-verified" and
    // "ui.blit-actor-select"; the second runs it, then installs the other six.
    // Both return true.
    static bool InstallSelectorDrivers();
    static bool InstallVerificationDrivers();

};

// The light-mask blit of the weather's bolt and of other 8-bit light images:
// raises the renderer's light buffer over `destination` (already clipped to
// the renderer, right and bottom exclusive) to the image's bytes, `stride`
// bytes a row, its first byte landing on the destination's top-left pixel;
// through Blit::MaxBytes8. Nothing without a renderer or a light buffer.
void MaxIntoLightBuffer(const std::uint8_t* pixels, std::int32_t stride, const foundation::Rect& destination);

// The four depth-ramp operations indexed by translucent + 2 x half size.
using DepthRampBlit = decltype(&Blit::RleDepthRamp);
inline constexpr std::array<DepthRampBlit, 4> DepthRampBlitTable = {
    &Blit::RleDepthRamp, &Blit::RleDepthRampTranslucent, &Blit::RleDepthRampHalf, &Blit::RleDepthRampTranslucentHalf};

}  // namespace tdm::render
