// What a sprite instance asks of the scene it is drawn into: the screen draw
// with animation stepping, facing from vectors, pixel picking, placement
// previews, and stamping into the map view's island cache with the box a
// frame covers there. Those belong to the map view and the
// sprite drawing code; they install their implementation here once they
// exist. Without one an instance draws nothing, keeps its facing, picks no
// pixel and stamps nothing.
#pragma once

#include <cstdint>

#include "object/WorldPoint.h"

namespace tdm::render {

class SpriteInstance;

class SpriteScene {
public:
    virtual ~SpriteScene() = default;
    virtual bool DrawAtWorld(SpriteInstance& instance, float x, float y, float z, float game_time) = 0;
    virtual std::int32_t SetFacingFromVector(SpriteInstance& instance, float dx, float dy) = 0;
    virtual void FaceTowards(SpriteInstance& instance, object::WorldPoint to, object::WorldPoint from) = 0;
    virtual bool ScanFrameAt(const SpriteInstance& instance, std::int32_t column, std::int32_t row) = 0;
    virtual std::int32_t DrawOffsetX(const SpriteInstance& instance) = 0;
    virtual bool FirstMarkedPixel(const SpriteInstance& instance, std::int32_t& x, std::int32_t& y) = 0;
    virtual void Burn(SpriteInstance& instance, object::WorldPoint point) = 0;
    virtual void BurnClipped(SpriteInstance& instance, const object::ScreenRect& clip, object::WorldPoint point,
                             object::ScreenPoint mask_offset) = 0;
    virtual void DrawPreview(SpriteInstance& instance, object::WorldPoint point, std::int32_t width,
                             std::int32_t height) = 0;
    virtual object::ScreenRect ScreenRectAt(const SpriteInstance& instance, object::WorldPoint point) = 0;
    virtual void DrawIntoCacheRect(SpriteInstance& instance, object::WorldPoint point, std::int32_t width,
                                   std::int32_t height, const object::ScreenRect& clip) = 0;
};

// The installed scene, or null. Main thread.
SpriteScene* GetSpriteScene();
void SetSpriteScene(SpriteScene* scene);

}  // namespace tdm::render
