// What the map view and the sprite drawing ask of the sound system above
// them: the 3D listener that follows the camera and the scripted sounds of
// an animation's frames. The audio code implements SpriteSounds and stores
// itself in the game context while it exists; null means no sound (headless
// runs, most tests). Shared fake for tests: tests/render/fakes/FakeSpriteSounds.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/WorldPoint.h"

namespace tdm::render {

class SpriteSounds {
public:
    virtual ~SpriteSounds() = default;
    // Moves the 3D listener to the world point. Main thread.
    virtual void SetListener(object::WorldPoint point) = 0;
    // Plays the next sound of the sprite's animation at the point (the sprite
    // looked up by name, ASCII case ignored); false when the sprite or that
    // animation has no sounds. Main thread.
    virtual bool OnSpriteFrame(std::string_view sprite, std::int32_t animation, object::WorldPoint point) = 0;
};

// The registered sound services, or null.
SpriteSounds* GetSpriteSounds();
// Stores `sounds` (null clears the slot) and hands back the one it replaces.
SpriteSounds* SetSpriteSounds(SpriteSounds* sounds);

}  // namespace tdm::render
