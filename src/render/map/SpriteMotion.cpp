// Placing, stepping, turning and picking sprite instances; the draws
// themselves are in SpriteDraw.cpp.
#include <algorithm>

#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/Counter.h"
#include "foundation/DeterministicMath.h"
#include "object/Grid.h"
#include "object/WorldServices.h"
#include "render/DrawPath.h"
#include "render/Renderer.h"
#include "render/SpriteMaths.h"
#include "render/SpriteSounds.h"
#include "render/map/MapView.h"
#include "render/map/SpriteDraw.h"

namespace tdm::render {

namespace {

foundation::Counter g_drawOffset{kCounterSpriteDrawOffsetX};
foundation::Counter g_anim{kCounterSpriteInstanceAnim};
foundation::Counter g_scan{kCounterSpriteInstanceScan};

constexpr std::int32_t kBuildingKind = 5;
constexpr std::int32_t kFigureKind = 3;

// Copies the animation's hot spot and size into the form the placement maths takes, with the first
// letter of its name as the side mark. An empty name gives '\0', because front() must not be
// called on an empty string.
FrameRect PlacementOf(const SpriteAnim& anim) {
    const char side = anim.name.empty() ? '\0' : anim.name.front();
    return {anim.hotspot_x, anim.hotspot_y, anim.width, anim.height, side};
}

// Null for a missing sprite, for an index outside the list and for an empty slot, so one null test
// at the caller covers all three. The animation comes back writable even from a const Sprite,
// which lets ScanFrameAt stamp last_used.
SpriteAnim* AnimAt(const Sprite* sprite, std::int32_t index) {
    if (sprite == nullptr || index < 0 || static_cast<std::size_t>(index) >= sprite->anims.size()) {
        return nullptr;
    }
    return sprite->anims[static_cast<std::size_t>(index)].get();
}

// The game time of the world, 0 without one.
float WorldTime() {
    const object::WorldServices* world = object::GetWorldServices();
    return world != nullptr ? world->GameTime() : 0.0f;
}

// The 16-bit height word of the grid cell under the point (kind 3 only).
std::int32_t TileBias(const SpriteInstance& instance, object::WorldPoint point) {
    const object::Grid* grid = game::GameContext::Get().grid;
    // Any kind other than 3 gets a bias of 0, as does kind 3 without a grid, so ScreenPointAt can
    // add the result unconditionally.
    if (instance.sprite == nullptr || instance.sprite->kind != kFigureKind || grid == nullptr) {
        return 0;
    }
    return grid->CellAt(grid->PointToTile(point.x, point.y)).height;
}

std::int32_t Facing(SpriteInstance& instance, float dx, float dy) {
    const SpriteAnim* anim = instance.CurrentAnim();
    // The direction is stored even when there is no current animation; the index is then worked
    // out for 0 directions.
    instance.direction = DirectionIndex(dx, dy, anim != nullptr ? anim->directions : 0);
    return instance.direction;
}

// The shared body of StepWithSound and StepTo. It advances start_time and frame whatever the
// result; the return value says only whether now is above 0, not whether the frame changed.
bool Step(SpriteInstance& instance, float now, const object::WorldPoint* point, bool with_sound) {
    g_anim.BumpOnOneThread();
    SpriteAnim* anim = instance.CurrentAnim();
    const std::int32_t frames = anim != nullptr ? anim->frames : 0;
    const AnimationStep step =
        AnimationFrameStep(instance.start_time, now, instance.play_mode,
                           static_cast<float>(instance.frame_rate), instance.frame, frames);
    instance.start_time = step.start;
    // frame_sounds works as a latch. Once OnSpriteFrame answers false it drops to 0 and later
    // wraps make no call, until PlayAnimation asks again with a point.
    if (with_sound && step.wrapped && instance.frame_sounds != 0 && point != nullptr) {
        if (SpriteSounds* sounds = GetSpriteSounds()) {
            instance.frame_sounds = sounds->OnSpriteFrame(instance.name, instance.animation, *point) ? 1 : 0;
        }
    }
    instance.frame = step.frame;
    const bool result = now > 0.0f;
    // A step at time 0 or below still moves the frame but leaves last_used as it was.
    if (result && anim != nullptr) {
        anim->last_used = now;
    }
    return result;
}

// The run-length bytes and their length of a frame of the animation.
struct FrameBytes {
    const std::uint8_t* pixels = nullptr;
    std::size_t size = 0;
};
// Finds the frame, then measures its encoded length so that the scans get a bound. count_only must
// match the form in which the caller goes on to read the bytes, since the length is measured by
// it; size stays 0 when there are no pixels.
FrameBytes FrameOf(SpriteAnim& anim, std::int32_t frame, std::int32_t direction, bool count_only) {
    FrameBytes out;
    out.pixels = SpriteAnim::GetFramePixels(anim, frame, direction);
    if (out.pixels != nullptr) {
        out.size = EncodedFrameSize(out.pixels, anim, count_only);
    }
    return out;
}

}  // namespace

std::int32_t SpriteDrawRoute(std::int32_t kind, std::int32_t animation, std::string_view animation_name,
                             bool target16, std::int32_t zoom_level) {
    // The last two arguments change places here. A bool and an integer convert to each other
    // silently, so passing them in this function's own order could still compile.
    return SelectDrawPath(kind, animation, animation_name, zoom_level, target16);
}

std::int32_t DrawOffsetX(const SpriteInstance& instance) {
    const SpriteAnim* anim = instance.CurrentAnim();
    if (anim == nullptr || instance.sprite == nullptr) {
        return 0;
    }
    // Only kinds 4 and 5 mirror; every other kind is drawn by the hot spot.
    if (instance.sprite->kind != 4 && instance.sprite->kind != 5) {
        return anim->hotspot_x;
    }
    const FrameRect placement = PlacementOf(*anim);
    const SpriteAnim* first = AnimAt(instance.sprite, 0);
    // The plain hot spot is the starting value and remains the answer when animation 0, the
    // reference for mirroring, is missing.
    std::int32_t offset = placement.x;
    if (first != nullptr) {
        MirroredDrawOffsetX(instance.sprite->kind, instance.direction, placement, PlacementOf(*first),
                            offset);
    }
    return offset;
}

std::int32_t GetDrawOffsetX(const SpriteInstance& instance) {
    g_drawOffset.BumpOnOneThread();
    return DrawOffsetX(instance);
}

ScreenPlacement ScreenPointAt(const SpriteInstance& instance, object::WorldPoint point) {
    const MapView* view = game::GetMapView();
    const SpriteAnim* anim = instance.CurrentAnim();
    const object::ScreenPoint screen = view != nullptr ? view->WorldToScreen(point) : object::ScreenPoint{};
    ScreenPlacement out;
    // The offsets are added to the anchor: an anchor at x 300 with a draw offset of -20 puts the
    // frame's left edge at 280.
    out.x = screen.x + DrawOffsetX(instance);
    out.y = screen.y + (anim != nullptr ? anim->hotspot_y : 0);
    // Without a map view the base depth is 0, yet a kind 3 instance still gets its tile bias on
    // top.
    const std::int32_t base = view != nullptr ? view->GetDepth(point) : 0;
    out.depth = static_cast<std::uint16_t>(AddDepthBias(base, TileBias(instance, point)));
    return out;
}

ScreenPlacement ScreenPointAndStep(SpriteInstance& instance, object::WorldPoint point, float now) {
    // Stepping changes the frame, the clock and the sound latch, none of which the placement is
    // worked out from, so the point returned also fits the stepped frame.
    const ScreenPlacement out = ScreenPointAt(instance, point);
    StepWithSound(instance, now, &point);
    return out;
}

IntRect MapBox(const SpriteInstance& instance, object::WorldPoint point) {
    const MapView* view = game::GetMapView();
    const SpriteAnim* anim = instance.CurrentAnim();
    const object::ScreenPoint screen = view != nullptr ? view->WorldToScreen(point) : object::ScreenPoint{};
    // The screen origin goes in beside the screen point because the box is wanted in map pixels,
    // not relative to the screen.
    const object::ScreenPoint origin = view != nullptr ? view->ScreenOrigin() : object::ScreenPoint{};
    const FrameRect frame = anim != nullptr ? PlacementOf(*anim) : FrameRect{};
    return SpriteWorldBox({screen.x, screen.y}, origin.x, origin.y, DrawOffsetX(instance), frame);
}

DrawParams PlaceFrame(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      std::int32_t depth) {
    DrawParams params;
    // The unclipped request is filled in first, so a result without a renderer still carries the
    // position and size asked for, with visible left false.
    params.x = x;
    params.y = y;
    params.vis_width = width;
    params.vis_height = height;
    params.depth = depth;
    Renderer* renderer = game::GetRenderer();
    if (renderer == nullptr) {
        return params;
    }
    // A frame let through whole needs no clipping: the source corner stays at (0, 0) and the
    // visible size is the full size.
    if (renderer->LetThroughWhole(x, y, width, height)) {
        params.visible = true;
        return params;
    }
    // These go in as the frame's size and come back as the right and bottom edges of the visible
    // part within the frame, hence the subtractions below. If 10 columns are cut from the left of
    // a frame 64 wide, src_x is 10, right stays 64 and 54 columns remain.
    std::int32_t right = width;
    std::int32_t bottom = height;
    params.visible =
        renderer->ClipAndMarkDirty(params.x, params.y, params.src_x, params.src_y, right, bottom);
    params.vis_width = right - params.src_x;
    params.vis_height = bottom - params.src_y;
    return params;
}

float PlayAnimation(SpriteInstance& instance, std::string_view name, float now,
                    const object::WorldPoint* point) {
    g_anim.BumpOnOneThread();
    const std::int32_t index =
        instance.sprite != nullptr ? FindAnimationOrDefault(*instance.sprite, name) : 0;
    // Playing the animation that is already current keeps its frame; the sound call and the clock
    // restart below happen either way.
    if (index != instance.animation) {
        instance.animation = index;
        instance.frame = 0;
    }
    // This call is made at once, without waiting for a wrap, and its answer sets the latch that
    // Step tests. Without a point the latch keeps its earlier value.
    if (point != nullptr) {
        if (SpriteSounds* sounds = GetSpriteSounds()) {
            instance.frame_sounds = sounds->OnSpriteFrame(instance.name, index, *point) ? 1 : 0;
        }
    }
    instance.start_time = now;
    const SpriteAnim* anim = instance.CurrentAnim();
    // Held as a double so that the division is not an integer one: 12 frames at a rate of 24 give
    // 0.5 seconds. Without a current animation the count is 0.
    const double frames = anim != nullptr ? anim->frames : 0;
    return static_cast<float>(frames / static_cast<double>(instance.frame_rate));
}

std::int32_t FaceTowards(SpriteInstance& instance, float x1, float y1, float x2, float y2) {
    g_anim.BumpOnOneThread();
    const foundation::Vector2f v = foundation::NormalizedDirection(x1, y1, x2, y2);
    // Goes to Facing directly rather than through SetFacingFromVector, which would count the call
    // twice.
    return Facing(instance, v.x, v.y);
}

std::int32_t SetFacingFromVector(SpriteInstance& instance, float dx, float dy) {
    g_anim.BumpOnOneThread();
    return Facing(instance, dx, dy);
}

bool StepWithSound(SpriteInstance& instance, float now, const object::WorldPoint* point) {
    return Step(instance, now, point, true);
}

void StepTo(SpriteInstance& instance, float now) {
    // With sound off, a wrap neither fires a frame sound nor changes frame_sounds.
    Step(instance, now, nullptr, false);
}

bool FirstMarkedPixel(const SpriteInstance& instance, std::int32_t& x, std::int32_t& y) {
    g_scan.Bump();
    const SpriteAnim* current = instance.CurrentAnim();
    // ScanFrameAt can leave a building on its "pick" animation, whose frames are read in
    // count-only form. The marked run is therefore looked for in animation 0, read in the ordinary
    // form.
    SpriteAnim* scanned = instance.sprite != nullptr && instance.sprite->kind == kBuildingKind
                              ? AnimAt(instance.sprite, 0)
                              : instance.CurrentAnim();
    if (current == nullptr || scanned == nullptr) {
        return false;
    }
    const FrameBytes frame = FrameOf(*scanned, instance.frame, instance.direction, false);
    return frame.pixels != nullptr &&
           FirstMarkedRun(frame.pixels, frame.size, current->width, current->height, x, y);
}

bool ScanFrameAt(SpriteInstance& instance, std::int32_t x, std::int32_t y) {
    g_scan.Bump();
    if (instance.sprite != nullptr && instance.sprite->kind == kBuildingKind) {
        const std::int32_t pick = FindPickAnimation(*instance.sprite);
        if (pick >= 0) {
            // The switch outlasts the call, while frame and direction are kept. A building without
            // a "pick" animation is tested on its current one.
            instance.animation = pick;
            // No time is passed in, so the world's clock supplies the stamp. The pointer cannot be
            // null, as FindPickAnimation skips empty slots.
            AnimAt(instance.sprite, pick)->last_used = WorldTime();
        }
    }
    return FrameHitAt(instance, instance.animation, x, y);
}

bool FrameHitAt(const SpriteInstance& instance, std::int32_t animation, std::int32_t x, std::int32_t y) {
    SpriteAnim* anim = AnimAt(instance.sprite, animation);
    if (anim == nullptr) {
        return false;
    }
    // The sprite is known to exist here, since AnimAt returns null without one. The same flag goes
    // to the measuring and to the hit test, which must agree on the encoding.
    const bool count_only = instance.sprite->kind == kBuildingKind && anim->name == "pick";
    const FrameBytes frame = FrameOf(*anim, instance.frame, instance.direction, count_only);
    return frame.pixels != nullptr && FrameHitTest(frame.pixels, frame.size, anim->width, x, y, count_only);
}

FootprintDepths FootprintDepthRange(object::WorldPoint point, std::int32_t width, std::int32_t height) {
    const object::Grid* grid = game::GameContext::Get().grid;
    const MapView* view = game::GetMapView();
    if (grid == nullptr || view == nullptr) {
        return {};
    }
    const object::TileCoord near_tile = grid->PointToTile(point.x, point.y);
    object::TileCoord far_tile = near_tile;
    // Walks from the near tile to the far one: height - 1 steps in direction 0, then width - 1 in
    // direction 6. A footprint 3 wide and 2 high takes one step and then two; a size of 1 or less
    // takes none.
    for (std::int32_t i = 0; i + 1 < height; ++i) {
        far_tile = grid->Neighbour(far_tile.column, far_tile.row, 0);
    }
    for (std::int32_t i = 0; i + 1 < width; ++i) {
        far_tile = grid->Neighbour(far_tile.column, far_tile.row, 6);
    }
    FootprintDepths out;
    // The range runs from the top of the far tile to the bottom of the near one, so even a single
    // tile is measured across its whole extent.
    out.far_depth = static_cast<std::uint16_t>(
        view->GetDepth(grid->TileToWorld(far_tile.column, far_tile.row, object::kTileTop)));
    out.near_depth = static_cast<std::uint16_t>(
        view->GetDepth(grid->TileToWorld(near_tile.column, near_tile.row, object::kTileBottom)));
    return out;
}

float DepthSlopeOf(FootprintDepths depths, std::uint8_t extent) {
    // A footprint without a depth extent draws flat: the ratio would be
    // infinite (or NaN) and its conversion to a depth undefined.
    if (extent == 0) {
        return 0.0f;
    }
    // The difference is signed, so a near depth below the far depth gives a negative slope. Depths
    // of 1000 far and 1200 near over an extent of 100 give 2.0.
    return ByteRatio(static_cast<std::int32_t>(depths.near_depth) - depths.far_depth, extent);
}

std::int32_t FindAnimationOrDefault(const Sprite& sprite, std::string_view name) {
    const auto find = [&sprite](std::string_view wanted) -> std::int32_t {
        for (std::size_t i = 0; i < sprite.anims.size(); ++i) {
            if (sprite.anims[i] != nullptr &&
                foundation::EqualsIgnoringAsciiCase(sprite.anims[i]->name, wanted)) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    };
    // The whole list is searched for the wanted name before the fallback is tried, and the first
    // of several equal names wins. The final 0 is returned even for a sprite with no animations,
    // so callers must still check the animation they get.
    std::int32_t index = find(name);
    if (index < 0) {
        index = find("walk_normal");
    }
    return index < 0 ? 0 : index;
}

// Unlike FindAnimationOrDefault, this match is case-sensitive and has no fallback; -1 lets
// ScanFrameAt leave the current animation alone.
std::int32_t FindPickAnimation(const Sprite& sprite) {
    for (std::size_t i = 0; i < sprite.anims.size(); ++i) {
        if (sprite.anims[i] != nullptr && sprite.anims[i]->name == "pick") {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

}  // namespace tdm::render
