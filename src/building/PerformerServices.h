// What the stage performers ask of the renderer's sprites beyond the object
// core's sprite instance: playing a named animation with its length, the
// facing clamped to the current animation's directions, and the palette.
// The renderer implements the interface and registers it while it exists;
// without it an animation has length 0, and facings and palettes are left
// as they are (the random numbers a look draws are still drawn). Main thread
// only.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/WorldPoint.h"

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::building {

class PerformerSprites {
public:
    virtual ~PerformerSprites() = default;
    // Plays the named animation from `now` at the point (the animation
    // restarts when it changes); its length in game seconds, the frame count
    // over the instance's frames per second.
    virtual float PlayAnimation(object::SpriteInstance& instance, std::string_view name, float now,
                                object::WorldPoint point) = 0;
    // The number of directions of the current animation (at least 1).
    virtual std::int32_t DirectionCount(const object::SpriteInstance& instance) const = 0;
    virtual void SetFacing(object::SpriteInstance& instance, std::int32_t facing) = 0;
    // The number of palettes of the instance's sprite (at least 1).
    virtual std::int32_t PaletteCount(const object::SpriteInstance& instance) const = 0;
    virtual void SetPalette(object::SpriteInstance& instance, std::int32_t palette) = 0;
};

// The registered service, or null; the setter returns the one it replaced.
PerformerSprites* GetPerformerSprites();
PerformerSprites* SetPerformerSprites(PerformerSprites* services);

}  // namespace tdm::building
