// Sprite instances on the screen: the one place where an instance becomes
// pixels (DrawScreen picks the frame, the palette and the blit operation of
// its sprite kind), the rules that place an instance (draw offset, screen
// point, depth, map box), and what objects and the GUI do with their
// instances every frame: draw at a screen or world point with the animation
// stepped and the frame clipped to the renderer, draw with a palette-modifier
// palette, choose an animation by name, face a point or a vector, step the
// frames and fire the frame sounds, pick a pixel, and draw buildings (an
// image and a depth plane drawn as one depth-tested picture), partially and
// as placement previews.
//
// World draws read the map view and the renderer of the game context; the
// screen draws the renderer. Without a renderer nothing is drawn, without a
// map view nothing is drawn at a world point (the animation still steps).
// Frame sounds and the 3D listener go to the sprite sounds
// (render/SpriteSounds.h), draw reports to the sprite observer. Main thread
// only; nothing here allocates.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/MapViewServices.h"
#include "object/SpriteInstance.h"
#include "object/WorldPoint.h"
#include "render/ViewProjection.h"
#include "render/sprite/SpriteBank.h"
#include "render/sprite/SpriteScene.h"

namespace tdm::render {

class MapBlockCache;
class Renderer;

// The operation counters.
inline constexpr char kCounterSpriteInstance[] = "ui.sprite-instance";
inline constexpr char kCounterSpriteDrawOffsetX[] = "ui.sprite-instance-get-draw-offset-x";
inline constexpr char kCounterSpriteInstanceDraw[] = "ui.sprite-instance-draw";
inline constexpr char kCounterSpriteInstanceAnim[] = "ui.sprite-instance-anim";
inline constexpr char kCounterSpriteInstanceScan[] = "ui.sprite-instance-scan";
inline constexpr char kCounterSpriteInstancePreview[] = "ui.sprite-instance-preview";

// The draw routes of DrawScreen: 0 nothing, 1 the frame opaque into the world
// frame, 2 opaque into the current 16-bit target surface, 3 the kind-2 kernel,
// 4 the select kernel of people, 5 and 6 the shadow at full and half size,
// 7 translucent, 8 and 9 depth counted from the frame's bottom at full and
// half size.
std::int32_t SpriteDrawRoute(std::int32_t kind, std::int32_t animation, std::string_view animation_name,
                             bool target16, std::int32_t zoom_level);

// The horizontal offset of the current frame's left edge from the anchor;
// kinds 4 and 5 mirror directions 1 and 3 (a direction outside 0-3 takes
// direction 0's rule). 0 without a current animation. The counted form is
// what callers outside the drawing use.
std::int32_t DrawOffsetX(const SpriteInstance& instance);
std::int32_t GetDrawOffsetX(const SpriteInstance& instance);

// Where an instance standing at a world point is drawn: the screen position
// of the frame's top-left corner and the 16-bit depth.
struct ScreenPlacement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint16_t depth = 0;

    friend bool operator==(const ScreenPlacement&, const ScreenPlacement&) = default;
};
ScreenPlacement ScreenPointAt(const SpriteInstance& instance, object::WorldPoint point);
// ScreenPointAt, then StepWithSound at the point.
ScreenPlacement ScreenPointAndStep(SpriteInstance& instance, object::WorldPoint point, float now);
// The frame's box {left, top, right, bottom} in map pixels at the point.
IntRect MapBox(const SpriteInstance& instance, object::WorldPoint point);

// Draws the visible part (src_x, src_y, visible size) of the current frame
// with its top-left corner at screen (x, y); the caller has clipped it.
// Reports the call to the sprite observer, then draws by the kind's route;
// the palette override is cleared whatever the route.
void DrawScreen(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t src_x,
                std::int32_t src_y, std::int32_t visible_width, std::int32_t visible_height,
                std::int32_t depth);

// A frame placed and clipped against the renderer's clip rectangle.
struct DrawParams {
    bool visible = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t src_x = 0;
    std::int32_t src_y = 0;
    std::int32_t vis_width = 0;
    std::int32_t vis_height = 0;
    std::int32_t depth = 0;
};
// The frame of width x height at (x, y), clipped; the visible part is
// marked dirty. Invisible without a renderer.
DrawParams PlaceFrame(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      std::int32_t depth);

// Screen-point draws: clip, and only when visible step to `now` and draw.
// The Ex form draws with the palette-modifier palette for (s, t).
void DrawAtScreen(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth, float now);
void DrawAtScreenEx(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth, float now,
                    float s, float t);
// World-point draws: place and clip, always step with sound, draw when
// visible; the result is the step's. The Ex forms use a palette-modifier
// palette when (s, t) asks for one.
bool DrawAtWorld(SpriteInstance& instance, const object::WorldPoint& point, float now);
bool DrawAtWorldEx(SpriteInstance& instance, const object::WorldPoint& point, float now, float s, float t);
bool DrawAtWorldExFlag(SpriteInstance& instance, const object::WorldPoint& point, float now, float s, float t,
                       std::int32_t flag);

// Makes the named animation current (ASCII case ignored; else
// "walk_normal"; else 0), restarting its frames when it changes, fires its
// frame sounds at the point when one is given, and restarts the clock at
// now. Returns the seconds of one pass.
float PlayAnimation(SpriteInstance& instance, std::string_view name, float now,
                    const object::WorldPoint* point);
// Facing towards (x1, y1) from (x2, y2), or along a unit vector; returns the
// direction.
std::int32_t FaceTowards(SpriteInstance& instance, float x1, float y1, float x2, float y2);
std::int32_t SetFacingFromVector(SpriteInstance& instance, float dx, float dy);
// Steps the animation clock to now; the sound form fires the frame sounds at
// the point when a loop wraps. The result is now > 0.
bool StepWithSound(SpriteInstance& instance, float now, const object::WorldPoint* point);
void StepTo(SpriteInstance& instance, float now);

// Picking: the first opaque run followed by a non-zero byte (x just past it,
// y its row), and whether column x - 1 of row y is opaque (kind 5 tests its
// "pick" animation, which it makes current).
bool FirstMarkedPixel(const SpriteInstance& instance, std::int32_t& x, std::int32_t& y);
bool ScanFrameAt(SpriteInstance& instance, std::int32_t x, std::int32_t y);
// The same test on the frame of animation `animation` without changing the
// instance (count-only for a building's "pick" animation).
bool FrameHitAt(const SpriteInstance& instance, std::int32_t animation, std::int32_t x, std::int32_t y);

// Buildings: the depth range of a footprint of w x h tiles whose near tile
// lies under the point, and the previews.
struct FootprintDepths {
    std::uint16_t far_depth = 0;
    std::uint16_t near_depth = 0;
};
FootprintDepths FootprintDepthRange(object::WorldPoint point, std::int32_t width, std::int32_t height);
// (near - far) / the byte; 0 for a byte of 0.
float DepthSlopeOf(FootprintDepths depths, std::uint8_t extent);
// The building draw of a placed frame: the picture (animation 0) with the
// depth of its depth plane (animation 1) from the far depth rising by the
// footprint's slope; translucent as asked, half size at zoom level 2.
void DrawBuildingAt(SpriteInstance& instance, const DrawParams& params, FootprintDepths depths,
                    bool translucent);
void DrawPreview(SpriteInstance& instance, object::WorldPoint point, std::int32_t width, std::int32_t height,
                 bool translucent);
void DrawPreviewAt(SpriteInstance& instance, object::WorldPoint point, std::int32_t width,
                   std::int32_t height, float fraction, bool reveal_from_bottom);

// The animation of that name (ASCII case ignored), else "walk_normal", else 0.
std::int32_t FindAnimationOrDefault(const Sprite& sprite, std::string_view name);
// The first animation named exactly "pick", or -1.
std::int32_t FindPickAnimation(const Sprite& sprite);

// The sprite scene of the instances' object-core calls (draw at a world
// point, facing, picking, burning into the island cache). The map view
// installs it while it exists and hands it its block cache; without a built
// cache nothing is burned.
class MapSpriteScene final : public SpriteScene {
public:
    void set_cache(MapBlockCache* cache) { cache_ = cache; }

    bool DrawAtWorld(SpriteInstance& instance, float x, float y, float z, float game_time) override;
    std::int32_t SetFacingFromVector(SpriteInstance& instance, float dx, float dy) override;
    void FaceTowards(SpriteInstance& instance, object::WorldPoint to, object::WorldPoint from) override;
    bool ScanFrameAt(const SpriteInstance& instance, std::int32_t column, std::int32_t row) override;
    std::int32_t DrawOffsetX(const SpriteInstance& instance) override;
    bool FirstMarkedPixel(const SpriteInstance& instance, std::int32_t& x, std::int32_t& y) override;
    // A sprite stamped at the point (its ground depth made odd).
    void Burn(SpriteInstance& instance, object::WorldPoint point) override;
    // The same inside the clip and the tile diamond.
    void BurnClipped(SpriteInstance& instance, const object::ScreenRect& clip, object::WorldPoint point,
                     object::ScreenPoint mask_offset) override;
    // DrawPreview above, opaque.
    void DrawPreview(SpriteInstance& instance, object::WorldPoint point, std::int32_t width,
                     std::int32_t height) override;
    // MapBox.
    object::ScreenRect ScreenRectAt(const SpriteInstance& instance, object::WorldPoint point) override;
    // A building's ground scene (picture and depth plane) inside the clip.
    void DrawIntoCacheRect(SpriteInstance& instance, object::WorldPoint point, std::int32_t width,
                           std::int32_t height, const object::ScreenRect& clip) override;

private:
    MapBlockCache* cache_ = nullptr;
};

}  // namespace tdm::render
