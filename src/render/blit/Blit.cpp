/*
 * Turns many draw entry points into calls on one replaceable table of kernels, which do the pixel
 * work. An entry point packs its coordinates into a block, settles the variant (mode, half size,
 * translucency) and adds what the kernel needs from the game context, such as blend masks, white
 * shades or the light buffer. Sprites drawn at a depth share one body, ramps and shadows another,
 * water a third. ActorSelect, DepthLitSelect and TranslucentSelect read the zoom level or surface
 * mode at draw time, while the plain forms have their variant written in. SetBlitKernels changes
 * the table for the draws that follow.
 */
#include "render/blit/Blit.h"

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "render/RenderCounters.h"
#include "render/Renderer.h"
#include "render/blit/BlitKernels.h"

namespace tdm::render {

namespace {

// The counters belong to entry points, not to kernels: a draw that reaches the same kernel through
// a fixed form such as RleDepth or RleToFrame32Translucent is not counted here.
foundation::Counter g_actorSelect{kCounterBlitCallsActorSelect};
foundation::Counter g_depthLitSelect{kCounterBlitCallsDepthLitSelect};
foundation::Counter g_translucentSelect{kCounterBlitCallsTranslucentSelect};
foundation::Counter g_type2{kCounterBlitCallsType2};
foundation::Counter g_rleToBytes8{kCounterBlitCallsRleToBytes8};
foundation::Counter g_rleToBytes8ZoomOut{kCounterBlitCallsRleToBytes8ZoomOut};
foundation::Counter g_rleCopy32{kCounterBlitCallsRleCopy32};
foundation::Counter g_maxBytes8{kCounterBlitCallsMaxBytes8};
foundation::Counter g_getMaskHalf{kCounterBlitCallsGetMaskHalf};
foundation::Counter g_getMaskQuarter{kCounterBlitCallsGetMaskQuarter};

// The entries are positional, so their order must follow the member order of BlitKernels. Adding
// or moving a member there means changing this list in the same place.
const BlitKernels kRealKernels = {
    &BlitRleDepth32, &BlitRleHeight32, &BlitShadow32,     &BlitRle16,        &BlitRleTop32, &BlitRleType2,
    &BlitRleMax8,    &BlitMaskClear8,  &BlitMax8,         &BlitImageKeyed16, &BlitImage32,  &BlitWaterRect32,
};

// Holds the table that the draws below call through. It never becomes null, because SetBlitKernels
// replaces a null argument with the real table, so the draws use it without a check.
const BlitKernels* g_kernels = &kRealKernels;

// Returns a reference into the game context, looked up afresh on each call, so a changed pixel
// format takes effect with the next draw.
const game::PixelFormat& Format() { return game::GameContext::Get().pixelFormat; }

// The quarter mask in the high half, the half mask in the low half.
std::uint32_t MasksOf(const game::PixelFormat& format) {
    // The cast comes before the shift so that the 16-bit mask is shifted as an unsigned value and
    // its top bit cannot land in a sign bit. A quarter mask of 0x39E7 and a half mask of 0x7BEF
    // pack to 0x39E77BEF.
    return static_cast<std::uint32_t>(format.quarterMask) << 16 | format.halfMask;
}

// Zoom level 2 in the context's renderer (level 1, as GetZoomLevel reads it,
// without one).
bool AtHalfSize(const game::GameContext& context) {
    // Only level 2 exactly counts as half size; any other level draws at full size, as does a
    // context without a renderer.
    return context.renderer != nullptr && context.renderer->zoomLevel == 2;
}
bool AtHalfSize() { return AtHalfSize(game::GameContext::Get()); }

// Gathers the loose coordinates of the entry points into the rectangle the run-length kernels
// take. The nine values have one type, so the compiler will not notice two of them swapped; the
// clip edges go left, top, right, bottom.
SpanRect Block(std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right, std::int32_t clip_bottom) {
    return SpanRect{pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom};
}

// Both pitches come first here, then the source corner, the destination corner and the size.
// CopyRect, filled in Water below, has another order, so the two lists cannot be copied from one
// another.
ImageRect ImageBlock(std::int32_t source_pitch, std::int32_t destination_pitch, std::int32_t source_x,
                     std::int32_t source_y, std::int32_t destination_x, std::int32_t destination_y,
                     std::int32_t width, std::int32_t height) {
    return ImageRect{source_pitch, destination_pitch, source_x, source_y, destination_x, destination_y, width, height};
}

void Water(const std::uint32_t* source32, std::int32_t source_pitch, std::uint32_t* frame32,
           std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y, std::int32_t destination_x,
           std::int32_t destination_y, std::int32_t width, std::int32_t height, const std::uint8_t* mask_bytes,
           bool half) {
    // Both sizes read only the low halves of these five fields: the callers
    // pass values whose high halves carry other data.
    constexpr std::uint32_t low = 0xFFFFu;
    // A width passed as 0x00050040 becomes 0x40, that is 64. The destination pitch and position
    // are converted without the mask, so they keep all 32 bits and a negative position keeps its
    // bit pattern.
    const CopyRect block{static_cast<std::uint32_t>(source_pitch) & low, static_cast<std::uint32_t>(source_x) & low,
                         static_cast<std::uint32_t>(source_y) & low,     static_cast<std::uint32_t>(width) & low,
                         static_cast<std::uint32_t>(height) & low,       static_cast<std::uint32_t>(destination_pitch),
                         static_cast<std::uint32_t>(destination_x),      static_cast<std::uint32_t>(destination_y)};
    // The blend masks and the white shades are read from the context for each block, so callers
    // hand over only pixels, geometry and the highlight mask.
    g_kernels->water(frame32, source32, mask_bytes, block, Blit::BlendMasks(), Blit::WhiteShades(), half);
}

}  // namespace

const BlitKernels& RealBlitKernels() { return kRealKernels; }

const BlitKernels& CurrentBlitKernels() { return *g_kernels; }

// Installs another table and returns the one in use before, so a caller can put it back by passing
// that result to a second call. Only the pointer is kept: the table must outlive its use. The
// pointer is a plain variable, so a swap must not run while another thread draws.
const BlitKernels* SetBlitKernels(const BlitKernels* kernels) {
    const BlitKernels* previous = g_kernels;
    // Null stands for the real table, which keeps g_kernels usable at all times.
    g_kernels = kernels != nullptr ? kernels : &kRealKernels;
    return previous;
}

// ---------------------------------------------------------------- select

namespace {

// SelectBlit's body, with the game context looked up once by the caller.
[[gnu::always_inline]] inline void SelectDraw(const game::GameContext& context, std::uint32_t* frame32,
                                              const std::uint8_t* frame, const std::uint16_t* palette,
                                              const SpanRect& rect, std::int32_t depth, std::int32_t row_parameter,
                                              DepthMode mode, bool half, const RleRunIndex* runs) {
    std::uint8_t* light = nullptr;
    std::int32_t light_pitch = 0;
    // Only kSelect looks for the light buffer. In the other modes, and in kSelect without a
    // renderer or with an empty buffer, the kernel receives a null light pointer with pitch 0.
    if (mode == DepthMode::kSelect) {
        if (Renderer* renderer = context.renderer; renderer != nullptr && !renderer->lightBuffer.empty()) {
            light = renderer->lightBuffer.data();
            // The light buffer's rows are as long as the renderer is wide, so the width serves as
            // its pitch.
            light_pitch = renderer->width;
        }
    }
    const game::PixelFormat& format = context.pixelFormat;
    // Masks and white come from the context passed in rather than through Format(), which would
    // look the context up again for each sprite. The light pointer is borrowed from the renderer
    // for the length of this call.
    g_kernels->depth32(frame32, frame, palette, rect, depth, row_parameter, MasksOf(format), mode, half,
                       format.white, light, light_pitch, runs);
}

}  // namespace

// The general form: the caller has already chosen mode and size, so neither the zoom level nor a
// counter is touched here. The fixed depth forms below come through it, while ActorSelectBlock
// calls SelectDraw directly because it already holds the context.
void Blit::SelectBlit(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                      const SpanRect& rect, std::int32_t depth, std::int32_t row_parameter, DepthMode mode,
                      bool half, const RleRunIndex* runs) {
    SelectDraw(game::GameContext::Get(), frame32, frame, palette, rect, depth, row_parameter, mode, half, runs);
}

// The unnamed byte between mark and keyline is accepted but has no effect on the draw. The count
// is taken in ActorSelectBlock, so both ways in are counted once.
void Blit::ActorSelect(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                       std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                       std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth,
                       std::int32_t row_parameter, std::uint8_t mark, std::uint8_t, std::uint8_t keyline,
                       const RleRunIndex* runs) {
    ActorSelectBlock(frame32, frame, palette,
                     Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), depth,
                     row_parameter, mark, keyline, runs);
}

// Chooses the mode from the two flags and the zoom level, then draws. The context is fetched once
// and serves both the zoom test and the draw.
void Blit::ActorSelectBlock(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                            const SpanRect& block, std::int32_t depth, std::int32_t row_parameter,
                            std::uint8_t mark, std::uint8_t keyline, const RleRunIndex* runs) {
    g_actorSelect.BumpOnOneThread();
    const game::GameContext& context = game::GameContext::Get();
    const bool half = AtHalfSize(context);
    DepthMode mode = DepthMode::kOrdinary;
    // A mark wins over a keyline: with both set the mode is kSelect. A keyline counts only at full
    // size, so at zoom level 2 an unmarked sprite with a keyline is drawn as kOrdinary.
    if (mark != 0) {
        mode = DepthMode::kSelect;
    } else if (!half && keyline != 0) {
        mode = DepthMode::kKeyline;
    }
    SelectDraw(context, frame32, frame, palette, block, depth, row_parameter, mode, half, runs);
}

void Blit::DepthLitSelect(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                          std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                          std::int32_t clip_bottom, std::int32_t depth, std::int32_t row_parameter) {
    // The mode is always kSelect here, so the light buffer is used whenever there is one; only the
    // size depends on the zoom level.
    g_depthLitSelect.Bump();
    SelectBlit(frame32, frame, palette, Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom),
               depth, row_parameter, DepthMode::kSelect, AtHalfSize());
}

// First of the fixed forms, whose mode and size are constants in the call. The zoom level is not
// consulted, so the caller must pick the form that suits it. No run index is passed, which leaves
// SelectBlit's default.
void Blit::RleDepth(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                    std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right, std::int32_t clip_bottom,
                    std::int32_t depth, std::int32_t row_parameter) {
    SelectBlit(frame32, frame, palette, Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom),
               depth, row_parameter, DepthMode::kOrdinary, false);
}

// Same as RleDepth but with the half flag set. The coordinates are passed on unchanged; nothing is
// halved on this side of the kernel.
void Blit::RleDepthHalf(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                        std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                        std::int32_t clip_bottom, std::int32_t depth, std::int32_t row_parameter) {
    SelectBlit(frame32, frame, palette, Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom),
               depth, row_parameter, DepthMode::kOrdinary, true);
}

// Full size only. There is no half-size partner in this group, which agrees with ActorSelectBlock
// dropping the keyline at zoom level 2.
void Blit::RleDepthKeyline(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                           std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                           std::int32_t clip_bottom, std::int32_t depth, std::int32_t row_parameter) {
    SelectBlit(frame32, frame, palette, Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom),
               depth, row_parameter, DepthMode::kKeyline, false);
}

// kSelect makes SelectDraw hand the light buffer to the kernel, so this form depends on the
// renderer's state as well as on its arguments.
void Blit::RleDepthLit(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                       std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                       std::int32_t clip_bottom, std::int32_t depth, std::int32_t row_parameter) {
    SelectBlit(frame32, frame, palette, Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom),
               depth, row_parameter, DepthMode::kSelect, false);
}

// The kernel gets the same light pointer and pitch as in RleDepthLit. The half flag does not
// change how the light buffer is described.
void Blit::RleDepthLitHalf(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                           std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                           std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                           std::int32_t clip_bottom, std::int32_t depth, std::int32_t row_parameter) {
    SelectBlit(frame32, frame, palette, Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom),
               depth, row_parameter, DepthMode::kSelect, true);
}

// Takes no row parameter and passes 0 for it, together with kFlat. The depth argument is the only
// depth value these two forms supply.
void Blit::RleDepthBottomAnchored(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                                  std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                                  std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth) {
    SelectBlit(frame32, frame, palette, Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom),
               depth, 0, DepthMode::kFlat, false);
}

void Blit::RleDepthBottomAnchoredHalf(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                                      std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                                      std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                                      std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth) {
    SelectBlit(frame32, frame, palette, Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom),
               depth, 0, DepthMode::kFlat, true);
}

// ---------------------------------------------------------------- depth ramp and shadow

void Blit::DepthRampOrShadow(bool shadow, std::uint32_t* frame32, const std::uint8_t* frame,
                             const std::uint8_t* depth_bytes, const std::uint16_t* palette, const SpanRect& rect,
                             std::int32_t depth_base, float depth_scale, bool translucent, bool half) {
    // The shadow branch uses only the frame, the block, the base depth and the size. Depth bytes,
    // palette, scale and the translucent flag are ignored, which is why the shadow forms can pass
    // placeholders for them.
    if (shadow) {
        g_kernels->shadow32(frame32, frame, rect, depth_base, BlendMasks(), half);
    } else {
        // The blend masks are passed for opaque ramps too; the translucent flag beside them tells
        // the kernel which kind of draw is wanted.
        g_kernels->height32(frame32, frame, depth_bytes, palette, rect, depth_base, depth_scale, BlendMasks(),
                            translucent, half);
    }
}

void Blit::RleDepthRamp(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint8_t* depth_bytes,
                        const std::uint16_t* palette, std::int32_t pitch, std::int32_t x, std::int32_t y,
                        std::int32_t width, std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                        std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth_base,
                        float depth_scale) {
    // The last two flags are translucent and half, in that order. The four ramp forms differ in
    // nothing else: false false here, then true false, false true and true true.
    DepthRampOrShadow(false, frame32, frame, depth_bytes, palette,
                      Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), depth_base,
                      depth_scale, false, false);
}

void Blit::RleDepthRampTranslucent(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint8_t* depth_bytes,
                                   const std::uint16_t* palette, std::int32_t pitch, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height, std::int32_t clip_left,
                                   std::int32_t clip_top, std::int32_t clip_right, std::int32_t clip_bottom,
                                   std::int32_t depth_base, float depth_scale) {
    // Translucent at full size. The masks need no argument here, since DepthRampOrShadow fetches
    // them itself.
    DepthRampOrShadow(false, frame32, frame, depth_bytes, palette,
                      Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), depth_base,
                      depth_scale, true, false);
}

void Blit::RleDepthRampHalf(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint8_t* depth_bytes,
                            const std::uint16_t* palette, std::int32_t pitch, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                            std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth_base,
                            float depth_scale) {
    // Opaque at half size; base depth and scale reach the kernel exactly as they do at full size.
    DepthRampOrShadow(false, frame32, frame, depth_bytes, palette,
                      Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), depth_base,
                      depth_scale, false, true);
}

void Blit::RleDepthRampTranslucentHalf(std::uint32_t* frame32, const std::uint8_t* frame,
                                       const std::uint8_t* depth_bytes, const std::uint16_t* palette,
                                       std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                                       std::int32_t clip_right, std::int32_t clip_bottom, std::int32_t depth_base,
                                       float depth_scale) {
    DepthRampOrShadow(false, frame32, frame, depth_bytes, palette,
                      Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), depth_base,
                      depth_scale, true, true);
}

void Blit::RleShadow(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                     std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                     std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right, std::int32_t clip_bottom,
                     std::int32_t depth_base) {
    // Null depth bytes and a scale of 0 are fillers that the shadow branch does not read. The
    // palette is passed along but goes unread there as well, so its contents cannot affect a
    // shadow.
    DepthRampOrShadow(true, frame32, frame, nullptr, palette,
                      Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), depth_base,
                      0.0f, false, false);
}

void Blit::RleShadowHalf(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                         std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                         std::int32_t clip_bottom, std::int32_t depth_base) {
    // Differs from RleShadow only in the last flag, which asks for half size. The flag before it,
    // translucent, has no effect on a shadow.
    DepthRampOrShadow(true, frame32, frame, nullptr, palette,
                      Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), depth_base,
                      0.0f, false, true);
}

// ---------------------------------------------------------------- top and surface draws

void Blit::RleToFrame32(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                        std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                        std::int32_t clip_bottom) {
    // No depth is passed, unlike the forms above. The opaque draw sends false with masks of 0, so
    // it does not need to read the pixel format.
    g_kernels->top32(frame32, frame, palette,
                     Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), false, 0);
}

void Blit::RleToFrame32Translucent(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                                   std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                                   std::int32_t clip_right, std::int32_t clip_bottom) {
    // Same kernel as RleToFrame32, now with the flag set and the real masks. A change to the flag
    // has to go together with the masks, since the opaque call supplies 0 for them.
    g_kernels->top32(frame32, frame, palette,
                     Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), true,
                     BlendMasks());
}

void Blit::RleToSurface16(std::uint16_t* surface16, const std::uint8_t* frame, const std::uint16_t* palette,
                          std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                          std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                          std::int32_t clip_bottom) {
    // The destination holds 16-bit pixels instead of 32-bit ones; flag and masks follow the same
    // pairing as in RleToFrame32.
    g_kernels->rle16(surface16, frame, palette,
                     Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), false, 0);
}

void Blit::RleToSurface16Translucent(std::uint16_t* surface16, const std::uint8_t* frame,
                                     const std::uint16_t* palette, std::int32_t pitch, std::int32_t x, std::int32_t y,
                                     std::int32_t width, std::int32_t height, std::int32_t clip_left,
                                     std::int32_t clip_top, std::int32_t clip_right, std::int32_t clip_bottom) {
    // TranslucentSelect makes this same kernel call for a locked target, but shifts and clips the
    // block first. Here the caller's position, pitch and clip edges go through as they are.
    g_kernels->rle16(surface16, frame, palette,
                     Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), true,
                     BlendMasks());
}

// Draws a translucent sprite either into the renderer's 16-bit target or into the 32-bit frame,
// depending on the surface mode. In the first case frame32 and pitch are not used, because the
// target brings its own pixels and pitch.
void Blit::TranslucentSelect(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                             std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t clip_left, std::int32_t clip_top,
                             std::int32_t clip_right, std::int32_t clip_bottom) {
    g_translucentSelect.Bump();
    Renderer* renderer = game::GetRenderer();
    if (renderer != nullptr && renderer->surfaceMode != 0) {
        // The lock comes first because without pixels there is nothing to draw into. On null the
        // sprite is dropped: there is no fallback to the 32-bit frame, and ClearDirty is not
        // called.
        std::uint16_t* pixels = renderer->LockTarget();
        if (pixels == nullptr) {
            return;
        }
        // The origin is subtracted to turn screen positions into target positions: x 500 with an
        // origin of 480 lands in column 20. The target pitch is halved as well, from bytes to
        // 16-bit pixels, so 1600 becomes 800.
        std::int32_t screen_x = 0;
        std::int32_t screen_y = 0;
        renderer->GetSurfaceOrigin(screen_x, screen_y);
        // Widened so that a far-off position cannot wrap.
        SpanRect block{renderer->GetTargetPitch() / 2,
                       static_cast<std::int32_t>(static_cast<std::int64_t>(x) - screen_x),
                       static_cast<std::int32_t>(static_cast<std::int64_t>(y) - screen_y),
                       width,
                       height,
                       clip_left,
                       clip_top,
                       clip_right,
                       clip_bottom};
        // Kept inside the target, which may be smaller than the screen.
        std::int32_t target_width = 0;
        std::int32_t target_height = 0;
        renderer->GetTargetSize(target_width, target_height);
        // This has to follow the subtraction of the origin, because the size is compared with
        // positions inside the target. A false result skips the kernel call.
        if (ClipSpanToDestination(block, target_width, target_height)) {
            g_kernels->rle16(pixels, frame, palette, block, true, BlendMasks());
        }
        // Reached whenever the lock gave pixels, even if clipping left nothing to draw. Keep it
        // outside the test above, so that both outcomes leave the renderer in the same way.
        renderer->ClearDirty();
        return;
    }
    // Taken without a renderer or with surface mode 0. The position stays in the caller's
    // coordinates, with no origin subtracted and no clip against a target size, so the caller's
    // clip edges alone describe the limits.
    g_kernels->top32(frame32, frame, palette,
                     Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom), true,
                     BlendMasks());
}

void Blit::RleType2(std::uint32_t* frame32, const std::uint8_t* frame, const std::uint16_t* palette,
                    std::int32_t pitch, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                    std::int32_t clip_bottom) {
    g_type2.Bump();
    // This kernel takes only the palette and the block: no depth, blend masks or size flag, so
    // zoom level and pixel format play no part in the call.
    g_kernels->type2(frame32, frame, palette,
                     Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom));
}

// ---------------------------------------------------------------- 8-bit maps

void Blit::RleToBytes8(std::uint8_t* map8, const std::uint8_t* frame, const void*, std::int32_t pitch, std::int32_t x,
                       std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t clip_left,
                       std::int32_t clip_top, std::int32_t clip_right, std::int32_t clip_bottom) {
    // The unnamed pointer parameter is ignored. The palette has no role because the result goes
    // into a map of bytes, not of colours.
    g_rleToBytes8.Bump();
    g_kernels->rleMax8(map8, frame, Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom),
                       false);
}

void Blit::RleToBytes8ZoomOut(std::uint8_t* map8, const std::uint8_t* frame, const void*, std::int32_t pitch,
                              std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                              std::int32_t clip_left, std::int32_t clip_top, std::int32_t clip_right,
                              std::int32_t clip_bottom) {
    // Same kernel as RleToBytes8 with its last flag set. The separate counter keeps the two apart
    // in the counts although they share the code.
    g_rleToBytes8ZoomOut.Bump();
    g_kernels->rleMax8(map8, frame, Block(pitch, x, y, width, height, clip_left, clip_top, clip_right, clip_bottom),
                       true);
}

// Despite the name, the destination is an 8-bit map and the work goes to the maskClear8 kernel.
// The clip arrives as one rectangle, whose edges are unpacked in the order Block expects.
void Blit::RleCopy32Rect(std::uint8_t* map8, const std::uint8_t* frame, std::int32_t pitch, std::int32_t x,
                         std::int32_t y, std::int32_t width, std::int32_t height, const foundation::Rect& clip) {
    g_rleCopy32.Bump();
    g_kernels->maskClear8(map8, frame, Block(pitch, x, y, width, height, clip.left, clip.top, clip.right, clip.bottom));
}

void Blit::MaxBytes8(std::uint8_t* destination, const std::uint8_t* source, const void*,
                     std::int32_t destination_pitch, std::int32_t destination_x, std::int32_t destination_y,
                     std::int32_t source_pitch, std::int32_t fifth, std::int32_t source_left, std::int32_t source_top,
                     std::int32_t source_right, std::int32_t source_bottom) {
    // Counts calls made through MaxIntoLightBuffer too, since that function comes in here. The
    // source rectangle travels in the four clip fields, so for this kernel they limit what is read
    // from the source.
    g_maxBytes8.Bump();
    // The byte-maximum block has the run-length block's layout: the source
    // pitch in the frame-width field, the unread fifth value in its height.
    g_kernels->max8(destination, source,
                    Block(destination_pitch, destination_x, destination_y, source_pitch, fifth, source_left,
                          source_top, source_right, source_bottom));
}

// Merges a byte image into the renderer's light buffer, the one that kSelect draws later read. The
// rectangle is given in light buffer coordinates, and its size decides how much of the image is
// used.
void MaxIntoLightBuffer(const std::uint8_t* pixels, std::int32_t stride, const foundation::Rect& destination) {
    Renderer* renderer = game::GetRenderer();
    // Without a renderer or a light buffer the call does nothing, so callers need not test for
    // either.
    if (renderer == nullptr || renderer->lightBuffer.empty()) {
        return;
    }
    // The source rectangle starts at 0,0 and has the destination's size: a destination from 100,50
    // to 164,82 reads columns 0 to 64 and rows 0 to 32. The stride stands in the source pitch
    // position, and the 0 after it is the value the kernel leaves unread.
    Blit::MaxBytes8(renderer->lightBuffer.data(), pixels, nullptr, renderer->width, destination.left,
                    destination.top, stride, 0, 0, 0, destination.right - destination.left,
                    destination.bottom - destination.top);
}

// ---------------------------------------------------------------- 8-bit images

void Blit::Image8To16Keyed(const std::uint8_t* source8, std::int32_t source_pitch, std::uint16_t* surface16,
                           std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                           std::int32_t destination_x, std::int32_t destination_y, std::int32_t width,
                           std::int32_t height, const std::uint16_t* palette) {
    // The entry points take the source first, the kernels the destination first. Both pixel
    // pointers therefore change places here, while ImageBlock keeps the source-first order.
    g_kernels->imageKeyed16(surface16, source8, palette,
                            ImageBlock(source_pitch, destination_pitch, source_x, source_y, destination_x,
                                       destination_y, width, height));
}

void Blit::Image8To32Keyed(const std::uint8_t* source8, std::int32_t source_pitch, std::uint32_t* frame32,
                           std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                           std::int32_t destination_x, std::int32_t destination_y, std::int32_t width,
                           std::int32_t height, const std::uint16_t* palette) {
    // The three 32-bit image forms share this kernel and differ in the last two arguments. Here
    // the flag is true and the mask has all sixteen bits set.
    g_kernels->image32(frame32, source8, palette,
                       ImageBlock(source_pitch, destination_pitch, source_x, source_y, destination_x, destination_y,
                                  width, height),
                       true, 0xFFFF);
}

void Blit::Image8To32Masked(const std::uint8_t* source8, std::int32_t source_pitch, std::uint32_t* frame32,
                            std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                            std::int32_t destination_x, std::int32_t destination_y, std::int32_t width,
                            std::int32_t height, const std::uint16_t* palette, std::uint16_t mask) {
    // Same call as Image8To32Keyed but with the caller's mask, so a mask of 0xFFFF makes the two
    // identical.
    g_kernels->image32(frame32, source8, palette,
                       ImageBlock(source_pitch, destination_pitch, source_x, source_y, destination_x, destination_y,
                                  width, height),
                       true, mask);
}

void Blit::Image8To32Opaque(const std::uint8_t* source8, std::int32_t source_pitch, std::uint32_t* frame32,
                            std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                            std::int32_t destination_x, std::int32_t destination_y, std::int32_t width,
                            std::int32_t height, const std::uint16_t* palette) {
    // The false flag is what sets this form apart from the keyed one; the mask is again all ones.
    g_kernels->image32(frame32, source8, palette,
                       ImageBlock(source_pitch, destination_pitch, source_x, source_y, destination_x, destination_y,
                                  width, height),
                       false, 0xFFFF);
}

// ---------------------------------------------------------------- water

void Blit::WaterFull(const std::uint32_t* source32, std::int32_t source_pitch, std::uint32_t* frame32,
                     std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                     std::int32_t destination_x, std::int32_t destination_y, std::int32_t width, std::int32_t height,
                     const std::uint8_t* mask_bytes) {
    // The last argument is the half flag. The masking of the source fields and the lookup of the
    // shades happen in Water, so both sizes treat their arguments alike.
    Water(source32, source_pitch, frame32, destination_pitch, source_x, source_y, destination_x, destination_y, width,
          height, mask_bytes, false);
}

void Blit::WaterHalf(const std::uint32_t* source32, std::int32_t source_pitch, std::uint32_t* frame32,
                     std::int32_t destination_pitch, std::int32_t source_x, std::int32_t source_y,
                     std::int32_t destination_x, std::int32_t destination_y, std::int32_t width, std::int32_t height,
                     const std::uint8_t* mask_bytes) {
    // Width, height and positions are passed on as received, just as in WaterFull; only the flag
    // tells the kernel to work at half size.
    Water(source32, source_pitch, frame32, destination_pitch, source_x, source_y, destination_x, destination_y, width,
          height, mask_bytes, true);
}

// ---------------------------------------------------------------- context words

std::uint16_t Blit::GetMaskHalf() {
    // The two mask getters count their calls. The draws in this file use BlendMasks instead, which
    // reads the format directly, so these counts reflect outside callers and are not raised by
    // each sprite.
    g_getMaskHalf.Bump();
    return Format().halfMask;
}

std::uint16_t Blit::GetMaskQuarter() {
    g_getMaskQuarter.Bump();
    return Format().quarterMask;
}

// Returns a copy of both masks, quarter in the high half. A caller that keeps the value across a
// change of pixel format holds the old masks.
std::uint32_t Blit::BlendMasks() { return MasksOf(Format()); }

// Copies the three greys in rising order of brightness share: 25, 50, then 75. Water hands them to
// its kernel as one value.
HighlightTints Blit::WhiteShades() {
    const game::PixelFormat& format = Format();
    return HighlightTints{format.grey25, format.grey50, format.grey75};
}

// These five return pointers into the game context's pixel format, not copies. A kept pointer
// therefore shows later changes of the format, and it stays usable only as long as that context
// object does.
const std::uint16_t* Blit::QuarterMaskWord() { return &Format().quarterMask; }
const std::uint16_t* Blit::WhiteWord() { return &Format().white; }
// The quarter, half and three-quarter whites are the same fields that WhiteShades copies, so the
// two ways of reading them agree for as long as the format stays unchanged.
const std::uint16_t* Blit::QuarterWhiteWord() { return &Format().grey25; }
const std::uint16_t* Blit::HalfWhiteWord() { return &Format().grey50; }
const std::uint16_t* Blit::ThreeQuarterWhiteWord() { return &Format().grey75; }

}  // namespace tdm::render
