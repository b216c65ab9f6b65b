// What the buildings ask of their sprite instances beyond the object core's
// calls (building/BuildingServices.h' BuildingSprites), answered by the
// render side: a sprite's animation type (its kind; the dance floor's 12),
// an instance's frame rate and direction, the sprite's layers by name and
// an animation's frame count.
//
// The map view owns one and registers it in the buildings' sprite slot from
// its construction to its destruction, beside the drawing services. The
// kind and the frame counts are the sprite bank's own instances' (others
// keep their kind, and count 0 frames). Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "building/BuildingServices.h"

namespace tdm::render {

class BuildingSpriteService final : public building::BuildingSprites {
public:
    // The kind of the instance's sprite: every instance of that sprite draws
    // by it from now on.
    void SetAnimationType(object::SpriteInstance& instance, std::int32_t type) override;
    // Frames per second of the instance's clock; a negative rate is 0.
    void SetFrameRate(object::SpriteInstance& instance, std::int32_t rate) override;
    // SetDirectionClamped.
    void SetDirection(object::SpriteInstance& instance, std::int32_t direction) override;
    // The first animation named exactly `layer`, or -1.
    std::int32_t FindLayer(const object::SpriteInstance& instance, std::string_view layer) const override;
    // Frames per direction of the sprite's animation `animation`; 0 outside.
    std::int32_t FrameCount(const object::SpriteInstance& instance, std::int32_t animation) const override;
};

}  // namespace tdm::render
