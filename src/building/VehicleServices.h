// What a vehicle asks of the layers above the buildings: the sprite calls
// that the object core's sprite instance lacks (playing a named animation in
// a play mode with its length, the direction shown, palettes, the guests'
// toned draw and the zoom level), the sounds (3D one-shots and the owner
// loops) and three facts of the guests aboard (their bag sprite, palette tone
// and food illness).
//
// The renderer, the audio code and the guests implement them and register
// themselves while they exist; a null slot means the service is absent and
// the vehicle skips the call: an animation then lasts 0 s, a direction reads
// 0, a guest has no bag, tone 0 and illness 0, and nothing is heard or drawn
// through the missing service. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/WorldPoint.h"

namespace tdm::object {
class SpriteInstance;
struct Base;
}  // namespace tdm::object

namespace tdm::building {

// Sprite-instance play modes.
inline constexpr std::int32_t kPlayLoop = 0;
inline constexpr std::int32_t kPlayBackwards = 1;
inline constexpr std::int32_t kPlayForwards = 2;

class VehicleSprites {
public:
    virtual ~VehicleSprites() = default;
    // Makes the named animation current in the play mode from `start` (game
    // seconds); its length in game seconds, 0 when the sprite lacks it.
    virtual float Play(object::SpriteInstance& instance, std::string_view name, float start, std::int32_t mode) = 0;
    // The direction frame the instance shows, and a change of it, clamped to
    // the direction count of its current animation less 1.
    virtual std::int32_t Direction(const object::SpriteInstance& instance) const = 0;
    virtual void SetDirection(object::SpriteInstance& instance, std::int32_t direction) = 0;
    // The direction count of the sprite's first animation (at least 1).
    virtual std::int32_t FirstAnimationDirections(const object::SpriteInstance& instance) const = 0;
    // The sprite's palette count and the instance's palette.
    virtual std::int32_t PaletteCount(const object::SpriteInstance& instance) const = 0;
    virtual void SetPalette(object::SpriteInstance& instance, std::int32_t palette) = 0;
    // SpriteInstance::DrawAtWorldEx: drawn at the point on the clock `t`
    // with a guest's palette tone and food illness.
    virtual void DrawEx(object::SpriteInstance& instance, object::WorldPoint point, float t, float tone,
                        float illness) = 0;
    // The renderer's zoom level.
    virtual std::int32_t ZoomLevel() const = 0;
};

class VehicleSounds {
public:
    virtual ~VehicleSounds() = default;
    // A one-shot 3D sound at the point.
    virtual void Play3D(std::string_view sound, object::WorldPoint point, float volume) = 0;
    // LoopSounds::StartLoop and StopLoop of an owner id.
    virtual void StartLoop(std::string_view sound, std::int32_t owner, float volume, std::int32_t flags) = 0;
    virtual void StopLoop(std::int32_t owner) = 0;
};

class VehicleGuests {
public:
    virtual ~VehicleGuests() = default;
    // The guest's bag sprite instance; null when it carries none.
    virtual object::SpriteInstance* BagSprite(object::Base& guest) = 0;
    // The palette tone and the food illness the guest is drawn with.
    virtual float PaletteTone(const object::Base& guest) const = 0;
    virtual float FoodIllness(const object::Base& guest) const = 0;
};

// The registered services, or null; each setter returns the one it replaced.
VehicleSprites* GetVehicleSprites();
VehicleSprites* SetVehicleSprites(VehicleSprites* services);
VehicleSounds* GetVehicleSounds();
VehicleSounds* SetVehicleSounds(VehicleSounds* services);
VehicleGuests* GetVehicleGuests();
VehicleGuests* SetVehicleGuests(VehicleGuests* services);

}  // namespace tdm::building
