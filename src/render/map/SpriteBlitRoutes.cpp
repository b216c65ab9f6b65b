// The blit operations of the sprite draw routes.
#include "render/Renderer.h"
#include "render/blit/Blit.h"
#include "render/map/SpriteBlitRoutes_internal.h"

namespace tdm::render {

namespace {

constexpr std::int32_t kDepthLift = 258;  // kind 12 draws this much nearer

}  // namespace

// Route 2 writes 16-bit pixels into the renderer's locked target; the other routes write into the
// 32-bit world frame, whose pitch in pixels is the renderer's width. Route 0, with which
// DrawScreen asks for nothing, falls to the default.
void BlitSpriteRoute(Renderer& renderer, std::int32_t route, const SpriteBlitCall& c) {
    std::uint32_t* frame32 = renderer.worldBuffer.data();
    const std::int32_t pitch = renderer.width;
    switch (route) {
        case 1:
            Blit::RleToFrame32(frame32, c.pixels, c.palette, pitch, c.x, c.y, c.width, c.height, c.clip_left,
                               c.clip_top, c.clip_right, c.clip_bottom);
            break;
        case 2: {
            std::uint16_t* surface = renderer.LockTarget();
            if (surface == nullptr) {
                break;
            }
            std::int32_t origin_x = 0;
            std::int32_t origin_y = 0;
            // The call's x and y are screen pixels, but the surface counts from its own corner:
            // with the origin at 100, x 130 becomes column 30. The pitch is halved because the
            // surface is addressed in 16-bit pixels, and the subtraction runs in 64 bits so that
            // it cannot overflow.
            renderer.GetSurfaceOrigin(origin_x, origin_y);
            // The screen's clip box does not bound the target: a GUI surface
            // may be smaller than the frame, placed anywhere on it.
            SpanRect block{renderer.GetTargetPitch() / 2,
                           static_cast<std::int32_t>(static_cast<std::int64_t>(c.x) - origin_x),
                           static_cast<std::int32_t>(static_cast<std::int64_t>(c.y) - origin_y),
                           c.width,
                           c.height,
                           c.clip_left,
                           c.clip_top,
                           c.clip_right,
                           c.clip_bottom};
            std::int32_t target_width = 0;
            std::int32_t target_height = 0;
            renderer.GetTargetSize(target_width, target_height);
            // The block is trimmed in place, so the blit must take its rectangle from the block
            // and no longer from the call.
            if (ClipSpanToDestination(block, target_width, target_height)) {
                Blit::RleToSurface16(surface, c.pixels, c.palette, block.dst_pitch, block.dst_x, block.dst_y,
                                     block.src_w, block.src_h, block.clip_x0, block.clip_y0, block.clip_x1,
                                     block.clip_y1);
            }
            // Reached whether or not any of the block lay on the target, but not after a failed
            // lock.
            renderer.ClearDirty();
            break;
        }
        case 3:
            Blit::RleType2(frame32, c.pixels, c.palette, pitch, c.x, c.y, c.width, c.height, c.clip_left,
                           c.clip_top, c.clip_right, c.clip_bottom);
            break;
        case 4:
            BlitActorSelect(renderer, c);
            break;
        case 5:
            Blit::RleShadow(frame32, c.pixels, c.palette, pitch, c.x, c.y, c.width, c.height, c.clip_left,
                            c.clip_top, c.clip_right, c.clip_bottom, c.depth);
            break;
        case 6:
            Blit::RleShadowHalf(frame32, c.pixels, c.palette, pitch, c.x, c.y, c.width, c.height, c.clip_left,
                                c.clip_top, c.clip_right, c.clip_bottom, c.depth);
            break;
        case 7:
            Blit::TranslucentSelect(frame32, c.pixels, c.palette, pitch, c.x, c.y, c.width, c.height,
                                    c.clip_left, c.clip_top, c.clip_right, c.clip_bottom);
            break;
        case 8:
            // The lift is added to the depth of the call only here and in route 9, so a depth of
            // 1000 is drawn at 1258.
            Blit::RleDepthBottomAnchored(frame32, c.pixels, c.palette, pitch, c.x, c.y, c.width, c.height,
                                         c.clip_left, c.clip_top, c.clip_right, c.clip_bottom,
                                         c.depth + kDepthLift);
            break;
        case 9:
            Blit::RleDepthBottomAnchoredHalf(frame32, c.pixels, c.palette, pitch, c.x, c.y, c.width, c.height,
                                             c.clip_left, c.clip_top, c.clip_right, c.clip_bottom,
                                             c.depth + kDepthLift);
            break;
        default:
            break;
    }
}

// Serves route 4 and also DrawPreviewAt, which sets no mark, keyline or run index and so draws
// with 0, 0 and null.
void BlitActorSelect(Renderer& renderer, const SpriteBlitCall& c) {
    const SpanRect block{renderer.width, c.x, c.y, c.width, c.height, c.clip_left, c.clip_top, c.clip_right,
                         c.clip_bottom};
    Blit::ActorSelectBlock(renderer.worldBuffer.data(), c.pixels, c.palette, block, c.depth, c.hotspot_y, c.mark,
                           c.keyline, c.runs);
}

void BlitBuilding(Renderer& renderer, const SpriteBlitCall& c, const std::uint8_t* depth_plane,
                  std::int32_t depth_base, float depth_scale, bool translucent) {
    // Bit 0 selects translucency and bit 1 the half size, so a translucent building at zoom level
    // 2 takes entry 3. The table must keep its four operations in this order; a zoom level other
    // than 2 counts as full size.
    const std::size_t index = (translucent ? 1u : 0u) + (renderer.zoomLevel == 2 ? 2u : 0u);
    DepthRampBlitTable[index](renderer.worldBuffer.data(), c.pixels, depth_plane, c.palette, renderer.width,
                              c.x, c.y, c.width, c.height, c.clip_left, c.clip_top, c.clip_right,
                              c.clip_bottom, depth_base, depth_scale);
}

}  // namespace tdm::render
