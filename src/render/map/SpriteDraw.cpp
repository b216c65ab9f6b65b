/*
 * Draws sprite instances on the screen and in the world, and passes the object core's requests on
 * to these draws and to the stamping into the island's block cache. A world draw projects its
 * point through the map view, clips the frame, works out the depth, steps the animation and hands
 * the visible part to DrawScreen, which picks the blit route. Building previews bypass DrawScreen,
 * because they blend in a depth plane through an operation of their own. The palette override is
 * state carried on the instance from the tone step to DrawScreen, which uses it once and clears
 * it. Renderer and view are looked up in the game context at each draw, and without them nothing
 * is drawn.
 */
#include "render/map/SpriteDraw.h"

#include <algorithm>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/WorldServices.h"
#include "render/Renderer.h"
#include "render/SpriteMaths.h"
#include "render/ViewProjection.h"
#include "render/map/MapBlockCache.h"
#include "render/map/MapStamping.h"
#include "render/map/MapView.h"
#include "render/map/SpriteBlitRoutes_internal.h"
#include "render/sprite/PaletteModifiers.h"
#include "render/sprite/SpriteObserver.h"

namespace tdm::render {

namespace {

foundation::Counter g_instance{kCounterSpriteInstance};
foundation::Counter g_draw{kCounterSpriteInstanceDraw};
foundation::Counter g_preview{kCounterSpriteInstancePreview};

constexpr std::int32_t kBuildingKind = 5;
constexpr std::int32_t kFigureKind = 3;
constexpr std::int32_t kSelectRoute = 4;  // people's select draw, the one that reads run indexes

// Gives the previews their time, as their callers pass none; without a world they run at time 0.
float WorldTime() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->GameTime() : 0.0f;
}

// Null stands for a missing sprite and an index past the end alike, so callers test only the
// result. The sprite keeps ownership of the animation.
SpriteAnim* AnimAt(const Sprite* sprite, std::size_t index) {
    if (sprite == nullptr || index >= sprite->anims.size()) {
        return nullptr;
    }
    return sprite->anims[index].get();
}

// An empty palette counts as missing, since a pointer to it would have no colours behind it.
const std::uint16_t* PaletteAt(const Sprite* sprite, std::int32_t index) {
    if (sprite == nullptr || index < 0 || static_cast<std::size_t>(index) >= sprite->palettes.size() ||
        sprite->palettes[static_cast<std::size_t>(index)].empty()) {
        return nullptr;
    }
    return sprite->palettes[static_cast<std::size_t>(index)].data();
}

// Turns a start and a size into exclusive ends: src_x 10 with vis_width 20 gives clip_right 30,
// columns 10 to 29. Width and height stay those of the whole frame, not of the visible part.
// Hotspot, mark, keyline and runs keep their defaults until the caller sets them.
SpriteBlitCall CallOf(const std::uint8_t* pixels, const std::uint16_t* palette, const SpriteAnim& anim,
                      const DrawParams& params) {
    SpriteBlitCall call;
    call.pixels = pixels;
    call.palette = palette;
    call.x = params.x;
    call.y = params.y;
    call.width = anim.width;
    call.height = anim.height;
    call.clip_left = params.src_x;
    call.clip_top = params.src_y;
    call.clip_right = params.src_x + params.vis_width;
    call.clip_bottom = params.src_y + params.vis_height;
    call.depth = params.depth;
    return call;
}

// The tile bias of kind 3 (the grid cell's height word), else 0.
std::int32_t TileBiasAt(const SpriteInstance& instance, const object::WorldPoint& point) {
    const object::Grid* grid = game::GameContext::Get().grid;
    if (instance.sprite == nullptr || instance.sprite->kind != kFigureKind || grid == nullptr) {
        return 0;
    }
    return grid->CellAt(grid->PointToTile(point.x, point.y)).height;
}

// The frame placed at the world point as world draws place it; the terrain
// height under the point in `terrain`.
DrawParams PlaceAtWorld(const MapView& view, const SpriteInstance& instance, const SpriteAnim& anim,
                        const object::WorldPoint& point, double& terrain) {
    // The terrain height goes back to the caller so that the depth can be worked out without a
    // second look-up. The frame is placed with depth 0 for that reason: the caller fills the depth
    // in once it knows that something is visible, and buildings take theirs from the footprint
    // instead.
    const object::ScreenPoint screen = view.WorldToScreenWithHeight(point, terrain);
    const std::int32_t x = screen.x + GetDrawOffsetX(instance);
    const std::int32_t y = screen.y + anim.hotspot_y;
    return PlaceFrame(x, y, anim.width, anim.height, 0);
}

enum class Tone { kNone, kPlain, kFlag };

// The common body of the three world draws. The result is that of the animation step, not a sign
// that anything was drawn.
bool DrawAtWorldWith(SpriteInstance& instance, const object::WorldPoint& point, float now, Tone tone, float s,
                     float t, std::int32_t flag) {
    // When no modifier is needed, or there is no table, an override already on the instance stays
    // in force for this draw.
    if (tone != Tone::kNone && NeedsPaletteModifier(s, t)) {
        if (PaletteModifierTable* table = PaletteModifiers::Table()) {
            instance.palette_override = tone == Tone::kFlag
                                            ? PaletteModifiers::BuildWithFlag(*table, instance, s, t, flag)
                                            : PaletteModifiers::Build(*table, instance, s, t);
        }
    }
    g_draw.BumpOnOneThread();
    const MapView* view = game::GetMapView();
    const SpriteAnim* anim = instance.CurrentAnim();
    DrawParams params;
    if (view != nullptr && anim != nullptr) {
        double terrain = 0.0;
        params = PlaceAtWorld(*view, instance, *anim, point, terrain);
        if (params.visible) {
            params.depth = AddDepthBias8(view->GetDepthAtHeight(point, terrain), TileBiasAt(instance, point));
        }
    }
    // Steps even when the frame is off screen or there is no view, so that the animation keeps its
    // time while out of sight. The placement above used the animation as it was before this step;
    // DrawScreen looks the current one up again.
    const bool result = StepWithSound(instance, now, &point);
    if (params.visible) {
        DrawScreen(instance, params.x, params.y, params.src_x, params.src_y, params.vis_width,
                   params.vis_height, params.depth);
    } else {
        // An override lasts for one draw: one left over would tint the next
        // draw with the palette last built for some other instance.
        instance.palette_override = nullptr;
    }
    return result;
}

// The building draw: picture (animation 0) and depth plane (animation 1).
void DrawBuilding(SpriteInstance& instance, const DrawParams& params, FootprintDepths depths,
                  bool translucent) {
    Renderer* renderer = game::GetRenderer();
    SpriteAnim* picture = AnimAt(instance.sprite, 0);
    SpriteAnim* plane = AnimAt(instance.sprite, 1);
    if (renderer == nullptr || picture == nullptr || plane == nullptr) {
        return;
    }
    // Picture and plane are read at the same frame and direction, and the blit is told only the
    // picture's size, so the plane's frames must have the same layout as the picture's.
    const std::uint8_t* pixels = SpriteAnim::GetFramePixels(*picture, instance.frame, instance.direction);
    const std::uint8_t* depth_bytes = SpriteAnim::GetFramePixels(*plane, instance.frame, instance.direction);
    // Buildings take the sprite's palette 0; neither the instance's current palette nor its
    // override is read here.
    const std::uint16_t* palette = PaletteAt(instance.sprite, 0);
    if (pixels == nullptr || depth_bytes == nullptr || palette == nullptr) {
        return;
    }
    // The extents hold one byte for each of the directions 0 to 3, lowest byte first: with
    // 0x40302010, direction 2 shifts by 16 and gives 0x30, that is 48. The unsigned cast keeps the
    // shift free of sign bits, and a direction outside the range gives extent 0.
    const auto extents = static_cast<std::uint32_t>(instance.sprite->depth_extents);
    const std::int32_t d = instance.direction;
    const auto extent = static_cast<std::uint8_t>(d >= 0 && d < 4 ? (extents >> (8 * d)) & 0xFF : 0);
    BlitBuilding(*renderer, CallOf(pixels, palette, *picture, params), depth_bytes, depths.far_depth,
                 DepthSlopeOf(depths, extent), translucent);
}

// A building preview: animation 0 placed at the point; rows cut by `cut`.
template <typename Cut>
void PreviewBuilding(SpriteInstance& instance, object::WorldPoint point, std::int32_t width,
                     std::int32_t height, bool translucent, Cut cut) {
    // The frame number belongs to the animation being left and may not exist in the picture, so it
    // restarts at 0. The change stays on the instance after the draw.
    if (instance.animation != 0) {
        instance.animation = 0;
        instance.frame = 0;
    }
    const MapView* view = game::GetMapView();
    SpriteAnim* picture = AnimAt(instance.sprite, 0);
    if (view == nullptr || picture == nullptr) {
        return;
    }
    double terrain = 0.0;
    DrawParams params = PlaceAtWorld(*view, instance, *picture, point, terrain);
    if (!params.visible) {
        return;
    }
    const FootprintDepths depths = FootprintDepthRange(point, width, height);
    const float now = WorldTime();
    // No step function runs on this path, so the time of last use is set here, for the picture and
    // its depth plane together.
    picture->last_used = now;
    if (SpriteAnim* plane = AnimAt(instance.sprite, 1)) {
        plane->last_used = now;
    }
    // The cut may move the first row and shorten the visible height; it gets the full frame height
    // because the shares are counted from the whole picture, not from what the screen edge left of
    // it.
    if (!cut(params, picture->height)) {
        return;
    }
    DrawBuilding(instance, params, depths, translucent);
}

std::int32_t TruncOrZero(double v) {
    return static_cast<std::int32_t>(DoubleToInt64OrZero(v));
}

}  // namespace

void DrawScreen(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t src_x,
                std::int32_t src_y, std::int32_t visible_width, std::int32_t visible_height,
                std::int32_t depth) {
    // The observer hears of every call, also of those that end up drawing nothing.
    SpriteDrawExHookNotify(instance, x, y, src_x, src_y, visible_width, visible_height, depth);
    g_instance.BumpOnOneThread();
    Renderer* renderer = game::GetRenderer();
    SpriteAnim* anim = instance.CurrentAnim();
    if (renderer != nullptr && anim != nullptr && instance.sprite != nullptr) {
        const std::int32_t route = SpriteDrawRoute(instance.sprite->kind, instance.animation, anim->name,
                                                   renderer->surfaceMode != 0, renderer->zoomLevel);
        const RleRunIndex* runs = nullptr;
        // Route 0 skips the frame look-up, so the pixels stay null and the blit below is left out.
        const std::uint8_t* pixels =
            route != 0 ? SpriteAnim::GetFramePixelsAndRuns(*anim, instance.frame, instance.direction, runs)
                       : nullptr;
        // The override set by a tone wins over the instance's own palette.
        const std::uint16_t* palette =
            instance.palette_override != nullptr ? instance.palette_override : instance.CurrentPalette();
        if (pixels != nullptr) {
            DrawParams params;
            params.x = x;
            params.y = y;
            params.src_x = src_x;
            params.src_y = src_y;
            params.vis_width = visible_width;
            params.vis_height = visible_height;
            params.depth = depth;
            SpriteBlitCall call = CallOf(pixels, palette, *anim, params);
            call.hotspot_y = anim->hotspot_y;
            call.mark = instance.mark;
            call.actor_flag = instance.actor_flag;
            call.keyline = instance.keyline;
            // The look-up returns a run index for whatever route is taken, but only the select
            // draw is given it.
            if (route == kSelectRoute) {
                call.runs = runs;
            }
            BlitSpriteRoute(*renderer, route, call);
        }
    }
    // Cleared on every path, drawn or not, so that a tone has to be built anew for each draw.
    instance.palette_override = nullptr;
}

void DrawAtScreen(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth, float now) {
    SpriteDrawHookNotify(instance, x, y, depth, now);
    // This call and LeaveHookedDraw must stay paired, so the body nests its conditions instead of
    // returning early. The notification made by DrawScreen falls between the two.
    EnterHookedDraw();
    g_draw.BumpOnOneThread();
    if (const SpriteAnim* anim = instance.CurrentAnim()) {
        const DrawParams params = PlaceFrame(x, y, anim->width, anim->height, depth);
        if (params.visible) {
            // Unlike a world draw, a screen draw steps only when the frame is visible; off screen
            // the animation is left as it is.
            StepTo(instance, now);
            DrawScreen(instance, params.x, params.y, params.src_x, params.src_y, params.vis_width,
                       params.vis_height, params.depth);
        }
    }
    LeaveHookedDraw();
}

void DrawAtScreenEx(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth, float now,
                    float s, float t) {
    g_draw.BumpOnOneThread();
    const SpriteAnim* anim = instance.CurrentAnim();
    if (anim == nullptr) {
        return;
    }
    const DrawParams params = PlaceFrame(x, y, anim->width, anim->height, depth);
    if (!params.visible) {
        return;
    }
    StepTo(instance, now);
    PaletteModifierTable* table = PaletteModifiers::Table();
    // The modifier is built whatever s and t are, without the test the world draws make. Without a
    // table the null also drops any override left on the instance.
    instance.palette_override =
        table != nullptr ? PaletteModifiers::BuildWithFlag(*table, instance, s, t, 0) : nullptr;
    DrawScreen(instance, params.x, params.y, params.src_x, params.src_y, params.vis_width, params.vis_height,
               params.depth);
}

bool DrawAtWorld(SpriteInstance& instance, const object::WorldPoint& point, float now) {
    // The 1 and 0 have no effect: kNone keeps the modifier from being consulted at all.
    return DrawAtWorldWith(instance, point, now, Tone::kNone, 1.0f, 0.0f, 0);
}

bool DrawAtWorldEx(SpriteInstance& instance, const object::WorldPoint& point, float now, float s, float t) {
    // The flag is ignored for a plain tone, so the 0 is only a filler.
    return DrawAtWorldWith(instance, point, now, Tone::kPlain, s, t, 0);
}

bool DrawAtWorldExFlag(SpriteInstance& instance, const object::WorldPoint& point, float now, float s, float t,
                       std::int32_t flag) {
    return DrawAtWorldWith(instance, point, now, Tone::kFlag, s, t, flag);
}

void DrawPreview(SpriteInstance& instance, object::WorldPoint point, std::int32_t width, std::int32_t height,
                 bool translucent) {
    g_preview.Bump();
    // Anything but a building is drawn as an ordinary world sprite; footprint size and
    // translucency then play no part.
    if (instance.sprite == nullptr || instance.sprite->kind != kBuildingKind) {
        DrawAtWorld(instance, point, WorldTime());
        return;
    }
    PreviewBuilding(instance, point, width, height, translucent,
                    [](DrawParams&, std::int32_t) { return true; });
}

// The fraction has two ranges of use. A building shows that share of its rows, complete at 1; any
// other sprite shows nothing up to 1 and then grows, reaching its full height at 2.
void DrawPreviewAt(SpriteInstance& instance, object::WorldPoint point, std::int32_t width,
                   std::int32_t height, float fraction, bool reveal_from_bottom) {
    g_preview.Bump();
    const double c = fraction;
    if (instance.sprite != nullptr && instance.sprite->kind == kBuildingKind) {
        PreviewBuilding(instance, point, width, height, false,
                        [c, fraction, reveal_from_bottom](DrawParams& params, std::int32_t full) {
                            if (!reveal_from_bottom) {
                                // Only the height is copied back from the span, so this relies on
                                // the cut moving the end row and leaving the first row and its
                                // screen position alone.
                                SpriteRowSpan span{params.y, params.src_y, params.src_y + params.vis_height};
                                span.CutBottom(fraction, full);
                                params.vis_height = std::max(0, span.sourceEnd - span.sourceTop);
                            } else {
                                // With 100 rows and a fraction of 0.25, 25 rows are kept and 75
                                // skipped: y and src_y both move down by 75, so rows 75 to 99
                                // appear where they stand in the finished picture. If the screen
                                // edge already hides more rows than that, nothing moves.
                                const std::int32_t skip = full - TruncOrZero(c * full);
                                if (skip > params.src_y) {
                                    const std::int32_t moved = skip - params.src_y;
                                    params.y += moved;
                                    params.src_y = skip;
                                    // The rows skipped at the top leave the visible part
                                    // (drawing them further down would read past the frame).
                                    params.vis_height = std::max(0, params.vis_height - moved);
                                }
                            }
                            return params.vis_height > 0;
                        });
        return;
    }
    const float now = WorldTime();
    // The step comes before the checks, so the animation advances even when the zoom level or a
    // missing view prevents the draw.
    StepTo(instance, now);
    Renderer* renderer = game::GetRenderer();
    const MapView* view = game::GetMapView();
    SpriteAnim* anim = instance.CurrentAnim();
    if (renderer == nullptr || view == nullptr || anim == nullptr || renderer->zoomLevel != 1) {
        return;
    }
    double terrain = 0.0;
    DrawParams params = PlaceAtWorld(*view, instance, *anim, point, terrain);
    // A frame of 80 rows at fraction 1.5 shows at most 40 rows, counted from the top of the
    // visible part. At 1 or below the product is zero or negative and the test below ends the
    // draw.
    params.vis_height = std::min(params.vis_height, TruncOrZero((c - 1.0) * anim->height));
    if (!params.visible || params.vis_height <= 0) {
        return;
    }
    const std::uint8_t* pixels = SpriteAnim::GetFramePixels(*anim, instance.frame, instance.direction);
    const std::uint16_t* palette = instance.CurrentPalette();
    if (pixels == nullptr || palette == nullptr) {
        return;
    }
    // Depth grows by 16 for each map row, so this draws the sprite about one row nearer than its
    // point.
    params.depth = view->GetDepthAtHeight(point, terrain) + 16;
    // Goes to the select operation directly, so no route is chosen, the observer of DrawScreen is
    // not told, and a palette override is neither used nor cleared.
    SpriteBlitCall call = CallOf(pixels, palette, *anim, params);
    call.hotspot_y = anim->hotspot_y;
    BlitActorSelect(*renderer, call);
}

// The caller must have placed and clipped the frame: visibility is not tested here, and the depth
// in the params is ignored in favour of the footprint depths.
void DrawBuildingAt(SpriteInstance& instance, const DrawParams& params, FootprintDepths depths,
                    bool translucent) {
    DrawBuilding(instance, params, depths, translucent);
}

bool MapSpriteScene::DrawAtWorld(SpriteInstance& instance, float x, float y, float z, float game_time) {
    // The qualifier is needed in these forwarding methods, because inside the class the bare name
    // finds the member and hides the free function.
    return render::DrawAtWorld(instance, {x, y, z}, game_time);
}

std::int32_t MapSpriteScene::SetFacingFromVector(SpriteInstance& instance, float dx, float dy) {
    return render::SetFacingFromVector(instance, dx, dy);
}

void MapSpriteScene::FaceTowards(SpriteInstance& instance, object::WorldPoint to, object::WorldPoint from) {
    render::FaceTowards(instance, to.x, to.y, from.x, from.y);
}

bool MapSpriteScene::ScanFrameAt(const SpriteInstance& instance, std::int32_t column, std::int32_t row) {
    // The object core makes a building's pick animation current itself
    // before it asks, so the instance is only read here.
    return FrameHitAt(instance, instance.animation, column, row);
}

std::int32_t MapSpriteScene::DrawOffsetX(const SpriteInstance& instance) { return GetDrawOffsetX(instance); }

bool MapSpriteScene::FirstMarkedPixel(const SpriteInstance& instance, std::int32_t& x, std::int32_t& y) {
    return render::FirstMarkedPixel(instance, x, y);
}

void MapSpriteScene::Burn(SpriteInstance& instance, object::WorldPoint point) {
    // Until the cache is built there are no blocks to stamp into, so the request is dropped, not
    // kept for later. The two clipped variants below follow the same rule.
    if (cache_ != nullptr && cache_->built()) {
        StampSprite(*cache_, instance, point);
    }
}

void MapSpriteScene::BurnClipped(SpriteInstance& instance, const object::ScreenRect& clip, object::WorldPoint point,
                                 object::ScreenPoint mask_offset) {
    if (cache_ != nullptr && cache_->built()) {
        StampInTile(*cache_, instance, clip, point, mask_offset.x, mask_offset.y);
    }
}

void MapSpriteScene::DrawPreview(SpriteInstance& instance, object::WorldPoint point, std::int32_t width,
                                 std::int32_t height) {
    // Previews asked for through the scene are always opaque; translucent ones need the free
    // function.
    render::DrawPreview(instance, point, width, height, false);
}

object::ScreenRect MapSpriteScene::ScreenRectAt(const SpriteInstance& instance, object::WorldPoint point) {
    const IntRect box = MapBox(instance, point);
    return {box.left, box.top, box.right, box.bottom};
}

void MapSpriteScene::DrawIntoCacheRect(SpriteInstance& instance, object::WorldPoint point, std::int32_t width,
                                       std::int32_t height, const object::ScreenRect& clip) {
    if (cache_ != nullptr && cache_->built()) {
        // The clip rectangle comes before the point here, unlike in this method's own parameters.
        DrawGroundScene(*cache_, instance, clip, point, width, height);
    }
}

}  // namespace tdm::render
