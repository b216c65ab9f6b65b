// What a vehicle asks of the layers above the buildings: the sounds (3D
// one-shots and the owner loops) and three facts of the guests aboard (their
// bag sprite, palette tone and food illness). The vehicle plays, turns, tints
// and draws its sprites through the sprite instances themselves, and reads
// the renderer's zoom level from the world's renderer.
//
// The audio code and the guests implement them and register themselves
// while they exist; a null slot means the service is absent and the vehicle
// skips the call: a guest then has no bag, tone 0 and illness 0, and nothing
// is heard. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "object/WorldPoint.h"

namespace tdm::object {
class SpriteInstance;
struct Base;
}  // namespace tdm::object

namespace tdm::building {

// Sprite-instance play modes (SpriteInstance::SetPlayMode).
inline constexpr std::int32_t kPlayLoop = 0;
inline constexpr std::int32_t kPlayBackwards = 1;
inline constexpr std::int32_t kPlayForwards = 2;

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
VehicleSounds* GetVehicleSounds();
VehicleSounds* SetVehicleSounds(VehicleSounds* services);
VehicleGuests* GetVehicleGuests();
VehicleGuests* SetVehicleGuests(VehicleGuests* services);

}  // namespace tdm::building
