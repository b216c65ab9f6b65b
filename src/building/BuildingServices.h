// What a building asks of the layers above it: the scripted sound loops of
// the audio layer and the sprite settings that the object core's sprite
// instance does not carry. Each owner implements its interface and registers
// it here while it exists; a null slot means the service is absent, and the
// building then skips the call. Main thread only.
#pragma once

#include <cstdint>

namespace tdm::object {
class SpriteInstance;
}

namespace tdm::building {

struct Building;

class BuildingSound {
public:
    virtual ~BuildingSound() = default;
    // Starts and stops the building's scripted sound loop.
    virtual void StartObjectLoop(Building& building) = 0;
    virtual void StopObjectLoop(Building& building) = 0;
};

class BuildingSprites {
public:
    virtual ~BuildingSprites() = default;
    // The animation type of an instance (12: the dance-floor animation).
    virtual void SetAnimationType(object::SpriteInstance& instance, std::int32_t type) = 0;
    // The frame rate of an instance (the instance default is 18).
    virtual void SetFrameRate(object::SpriteInstance& instance, std::int32_t rate) = 0;
    // The direction the instance shows, at most its last direction.
    virtual void SetDirection(object::SpriteInstance& instance, std::int32_t direction) = 0;
};

// The registered services, or null; each setter returns the one it replaced.
BuildingSound* GetBuildingSound();
BuildingSound* SetBuildingSound(BuildingSound* services);
BuildingSprites* GetBuildingSprites();
BuildingSprites* SetBuildingSprites(BuildingSprites* services);

}  // namespace tdm::building
